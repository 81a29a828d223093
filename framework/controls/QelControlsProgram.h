#pragma once
// Connects the controls to the program object: its named dictionaries (with
// their change notices) and the logged user's rights.
#include <memory>

namespace qel {

class TQelProgram;

// While it lives, the controls read dictionaries and rights from the program.
class ProgramControlSources {
public:
    explicit ProgramControlSources(TQelProgram& program);
    ~ProgramControlSources();
    ProgramControlSources(const ProgramControlSources&) = delete;
    ProgramControlSources& operator=(const ProgramControlSources&) = delete;

private:
    TQelProgram& program_;
    int listener_ = 0;
};

} // namespace qel
