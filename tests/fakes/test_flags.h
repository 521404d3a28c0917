#pragma once

#include "shell/program.h"

namespace vodash {

// Tests set up a link or window state without running the flag's owner.
struct TestFlags {
    static ProgramFlags& of(Program& p) { return p.m_flags; }
};

} // namespace vodash
