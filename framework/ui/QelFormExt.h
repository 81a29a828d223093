#pragma once
// Form modules: shared libraries listed in system.ini [PROGRAM] Moduly,
// loaded from the modules folder ([PROGRAM] KatalogModulow, by default
// "moduly" beside the program) only when neither the folder nor the file can
// be written by anyone but their owner, who must be root or the user
// running the program.
#include "QelFormModuleApi.h"
#include "QelForms.h"
#include "QelParamList.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

// Loads the listed modules; returns the messages of those refused (each
// names its module). Modules loaded before stay loaded.
std::vector<std::string> LoadFormModules(const TQelParamList& ini, const std::string& programFolder);
// Unloads every module (forms must have detached).
void UnloadFormModules();
std::vector<std::string> LoadedFormModules();

// Whether a folder or file may be trusted: owned by root or the effective
// user and writable by nobody else. Empty when trusted, else the reason.
std::string UntrustedPathReason(const std::string& path);

using FormCallHandler = std::function<std::string(const std::string& name, const std::string& argumentsJson)>;

// Attaches the module that takes the identifier (compared upper-case) to
// the form; the module's handled event names (upper-case, each with the
// caption the module gave it after "="), empty when none took it.
std::vector<std::string> FormExtInstall(const std::string& identifier, QWidget* form,
                                        TQelOpenDataObject* input, FormCallHandler dataCall,
                                        FormCallHandler functionCall);
void FormExtUnInstall(const std::string& identifier, QWidget* form, bool runUnInstall);
void FormExtUnInstall(QWidget* form);
// Calls the event (upper-case) of the module attached to the form; nothing
// when none is attached.
void FormExtCall(const std::string& identifier, const std::string& event, QWidget* form, const Args& args);
void FormExtCall(QWidget* form, const std::string& event, const Args& args);

// The arguments as a JSON array.
std::string ArgsToJson(const Args& args);

} // namespace qel
