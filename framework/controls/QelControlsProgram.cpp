/*
 * Gives the controls their dictionary lines and user rights from a program object, and passes its
 * dictionary change notices on to them. The constructor installs two small adapters and a
 * listener; the destructor takes all three away again. Adapters and owner hold the program by
 * reference, so it must outlive them.
 */
#include "QelControlsProgram.h"

#include "QelControlLinks.h"
#include "QelProgram.h"
#include "QelRights.h"

namespace qel {
namespace {

class ProgramDictionaries : public ControlDictionaries {
public:
    explicit ProgramDictionaries(TQelProgram& program) : program_(program) {}
    // A group's own section ("group:name") when loaded, else the plain one.
    std::vector<std::string> DictionaryLines(const std::string& name, const std::string& group) override
    {
        TQelParamList& params = program_.ProgramParams();
        if (!group.empty()) {
            if (const ParamSection* section = params.FindSection(group + ":" + name)) return section->Lines();
        }
        // Reached with no group or when the group has no section of its own; a name with no
        // section at all gives an empty list, not an error.
        const ParamSection* section = params.FindSection(name);
        return section ? section->Lines() : std::vector<std::string>{};
    }

private:
    TQelProgram& program_;
};

class ProgramRights : public ControlRights {
public:
    explicit ProgramRights(TQelProgram& program) : program_(program) {}
    bool HasUserRight(const std::string& section, const std::string& name, const std::string& values) override
    {
        return qel::HasUserRight(program_, section, name, 0, false, false, values);
    }

private:
    TQelProgram& program_;
};

} // namespace

ProgramControlSources::ProgramControlSources(TQelProgram& program) : program_(program)
{
    SetControlDictionaries(std::make_shared<ProgramDictionaries>(program));
    SetControlRights(std::make_shared<ProgramRights>(program));
    listener_ = program_.AddDictionaryListener(
        [](const std::string& group, const std::string& name) { NotifyDictionaryChanged(group, name); });
}

ProgramControlSources::~ProgramControlSources()
{
    // The notices stop before the dictionaries go, so no notice can send the controls to a source
    // already taken away.
    program_.RemoveDictionaryListener(listener_);
    SetControlDictionaries(nullptr);
    SetControlRights(nullptr);
}

} // namespace qel
