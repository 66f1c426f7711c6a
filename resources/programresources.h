#pragma once
// The resources a program file is built with. A program and each of its
// language builds link the same objects and one definition of ThisProgram()
// of their own (made by vm_add_program), which main installs.

#include "framework/resource.h"

namespace vm::res {

struct ProgramResources {
    Edition edition;
    const ResourceSet* set;
};

ProgramResources ThisProgram();

} // namespace vm::res
