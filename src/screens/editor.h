#pragma once

namespace vm {

// The parameter editor: lists A to J and changes one at a time.
void edit_parameters();

}  // namespace vm
