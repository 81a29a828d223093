/*
 * Loads form modules with dlopen, attaches one of them to a form and carries events and call-backs
 * between the two. LoadFormModules fills gModules; FormExtInstall offers a form to those modules
 * in load order and keeps the one that accepts in gAttached, under the form's address, where
 * FormExtCall and FormExtUnInstall find it again. The interface handed to a module points into its
 * Attachment, which therefore has to stay at one address until Release has run. UnloadFormModules
 * detaches the forms first, because the code that releases them lives in the libraries it closes.
 */
#include "QelFormExt.h"

#include "QelText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace qel {

namespace {

struct Module {
    std::string name;
    void* handle = nullptr;
    QelModuleUnInstallFn unInstall = nullptr;
    QelModuleFormInstallFn formInstall = nullptr;
};

// The calls a module makes back into its form.
struct Attachment {
    std::string identifier;
    const QelFormModuleObject* object = nullptr;
    FormCallHandler dataCall, functionCall;
    // A module receives a bare pointer to these characters, so the result has to live here until
    // the next call of the same kind overwrites it.
    std::string lastData, lastFunction;
    QelFormInterface iface{};
    std::string formClass, input;
};

std::vector<Module> gModules;
// The form is not owned. The unique_ptr keeps the Attachment at a fixed address while the map
// changes.
std::map<const QWidget*, std::unique_ptr<Attachment>> gAttached;

// context is the Attachment set in FormExtInstall. A null name or args becomes an empty text, and
// without a handler the result is an empty text, so the module gets a valid pointer in these cases
// too.
const char* DataCallThunk(void* context, const char* name, const char* args)
{
    auto* a = static_cast<Attachment*>(context);
    a->lastData = a->dataCall ? a->dataCall(name ? name : "", args ? args : "") : std::string();
    return a->lastData.c_str();
}

const char* FunctionCallThunk(void* context, const char* name, const char* args)
{
    auto* a = static_cast<Attachment*>(context);
    a->lastFunction = a->functionCall ? a->functionCall(name ? name : "", args ? args : "") : std::string();
    return a->lastFunction.c_str();
}

// The name becomes part of a file path, so the character test keeps slashes and dots out: "mod_1"
// passes, "../x" does not.
bool ValidModuleName(const std::string& name)
{
    return !name.empty() && name.size() <= 64
           && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Values go in as text whatever the field's type. A null input gives "{}".
std::string InputJson(TQelOpenDataObject* input)
{
    QJsonObject object;
    if (input)
        for (int i = 0; i < input->FieldCount(); ++i)
            object.insert(QString::fromStdString(input->Field(i).Name()),
                          QString::fromStdString(input->Field(i).AsString()));
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

std::string UntrustedPathReason(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "brak pliku lub katalogu " + path;
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return "właścicielem " + path + " jest inny użytkownik";
    // Mode 0755 passes; 0775 is refused because of the group's write bit.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return "inni użytkownicy mogą zapisywać " + path;
    return {};
}

std::vector<std::string> LoadFormModules(const TQelParamList& ini, const std::string& programFolder)
{
    std::vector<std::string> refused;
    std::string folder = ini.ReadAsString("PROGRAM", "KatalogModulow");
    if (folder.empty())
        folder = programFolder + "/moduly";
    const std::string list = ini.ReadAsString("PROGRAM", "Moduly");
    std::size_t start = 0;
    // The <= gives an empty list or a trailing separator one more round, whose empty name is
    // skipped. For "a;b" start goes 0, 2, 4 and the loop ends past size 3.
    while (start <= list.size()) {
        const auto end = std::min(list.find_first_of(";,", start), list.size());
        const std::string name = Trim(list.substr(start, end - start));
        start = end + 1;
        if (name.empty())
            continue;
        const std::string prefix = "Moduł " + name + " nie został załadowany: ";
        if (!ValidModuleName(name)) {
            refused.push_back(prefix + "niedozwolona nazwa");
            continue;
        }
        // A module loaded by an earlier call is passed over without a message, so its Install does
        // not run twice.
        if (std::any_of(gModules.begin(), gModules.end(), [&](const Module& m) { return m.name == name; }))
            continue;
        const std::string file = folder + "/" + name + ".so";
        // The folder counts as well as the file: whoever can write to it could put another file in
        // its place.
        std::string reason = UntrustedPathReason(folder);
        if (reason.empty())
            reason = UntrustedPathReason(file);
        if (!reason.empty()) {
            refused.push_back(prefix + reason);
            continue;
        }
        // RTLD_NOW makes an unresolved function fail here instead of at some later call;
        // RTLD_LOCAL keeps the modules' equally named exports apart.
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = ::dlerror();
            refused.push_back(prefix + (error ? error : "błąd ładowania"));
            continue;
        }
        auto install = reinterpret_cast<QelModuleInstallFn>(::dlsym(handle, "Install"));
        Module module;
        module.name = name;
        module.handle = handle;
        module.unInstall = reinterpret_cast<QelModuleUnInstallFn>(::dlsym(handle, "UnInstall"));
        module.formInstall = reinterpret_cast<QelModuleFormInstallFn>(::dlsym(handle, "FormInstall"));
        if (!install || !module.unInstall || !module.formInstall) {
            ::dlclose(handle);
            refused.push_back(prefix + "brak funkcji Install, UnInstall lub FormInstall");
            continue;
        }
        if (install() != 0) {
            ::dlclose(handle);
            refused.push_back(prefix + "moduł odmówił instalacji");
            continue;
        }
        gModules.push_back(module);
    }
    return refused;
}

void UnloadFormModules()
{
    // Each pass erases the entry it starts from, which ends the loop.
    while (!gAttached.empty())
        FormExtUnInstall(const_cast<QWidget*>(gAttached.begin()->first));
    for (auto it = gModules.rbegin(); it != gModules.rend(); ++it) {
        it->unInstall();
        ::dlclose(it->handle);
    }
    gModules.clear();
}

std::vector<std::string> LoadedFormModules()
{
    std::vector<std::string> names;
    for (const auto& m : gModules)
        names.push_back(m.name);
    return names;
}

// The first module that returns a usable object gets the form, and later ones are not asked. An
// earlier attachment of the form is released first, so a form has one module at most.
std::vector<std::string> FormExtInstall(const std::string& identifier, QWidget* form, TQelOpenDataObject* input,
                                        FormCallHandler dataCall, FormCallHandler functionCall)
{
    if (!form || gModules.empty())
        return {};
    FormExtUnInstall(form);
    auto attachment = std::make_unique<Attachment>();
    attachment->identifier = UpperCase(identifier);
    attachment->dataCall = std::move(dataCall);
    attachment->functionCall = std::move(functionCall);
    attachment->formClass = form->metaObject()->className();
    attachment->input = InputJson(input);
    // The interface borrows the attachment's strings: they are filled before c_str() is taken and
    // must not change afterwards.
    QelFormInterface& iface = attachment->iface;
    iface.version = QEL_FORM_MODULE_API_VERSION;
    iface.identifier = attachment->identifier.c_str();
    iface.formClass = attachment->formClass.c_str();
    iface.input = attachment->input.c_str();
    iface.context = attachment.get();
    iface.DataCall = DataCallThunk;
    iface.FunctionCall = FunctionCallThunk;
    for (const auto& module : gModules) {
        const QelFormModuleObject* object = module.formInstall(&iface);
        if (!object)
            continue;
        // An unusable object is handed back without its own uninstall, and the next module is
        // asked.
        if (object->version != QEL_FORM_MODULE_API_VERSION || !object->Call || !object->Release) {
            if (object->Release)
                object->Release(object->self, 0);
            continue;
        }
        attachment->object = object;
        std::vector<std::string> events;
        const std::string text = object->events ? object->events : "";
        std::size_t start = 0;
        while (start <= text.size()) {
            const auto end = std::min(text.find(';', start), text.size());
            // An entry may carry its caption after "=": the name is
            // compared upper-case, the caption stays as the module wrote it.
            const std::string entry = Trim(text.substr(start, end - start));
            // Without "=" the position is npos and substr takes the whole entry. "save = Zapisz
            // dane" becomes "SAVE=Zapisz dane"; "=x" has no name and is dropped.
            const std::size_t equals = entry.find('=');
            std::string e = UpperCase(Trim(entry.substr(0, equals)));
            if (!e.empty() && equals != std::string::npos)
                e += "=" + Trim(entry.substr(equals + 1));
            if (!e.empty())
                events.push_back(e);
            start = end + 1;
        }
        gAttached[form] = std::move(attachment);
        return events;
    }
    return {};
}

// An empty identifier matches whatever module is attached.
void FormExtUnInstall(const std::string& identifier, QWidget* form, bool runUnInstall)
{
    auto it = gAttached.find(form);
    if (it == gAttached.end() || (!identifier.empty() && it->second->identifier != UpperCase(identifier)))
        return;
    // Out of the map before Release runs, so a nested uninstall from the module finds nothing to
    // release again. The Attachment itself lives until this function ends.
    auto attachment = std::move(it->second);
    gAttached.erase(it);
    attachment->object->Release(attachment->object->self, runUnInstall ? 1 : 0);
}

void FormExtUnInstall(QWidget* form) { FormExtUnInstall(std::string(), form, true); }

void FormExtCall(const std::string& identifier, const std::string& event, QWidget* form, const Args& args)
{
    auto it = gAttached.find(form);
    if (it == gAttached.end() || (!identifier.empty() && it->second->identifier != UpperCase(identifier)))
        return;
    // Both texts last just until Call returns; a module that needs them longer has to copy them.
    const std::string json = ArgsToJson(args);
    it->second->object->Call(it->second->object->self, UpperCase(event).c_str(), json.c_str());
}

void FormExtCall(QWidget* form, const std::string& event, const Args& args)
{
    FormExtCall(std::string(), event, form, args);
}

// A char becomes a text of one character, '\0' an empty text. Numbers go in as doubles, which hold
// whole numbers exactly up to 2^53.
std::string ArgsToJson(const Args& args)
{
    QJsonArray array;
    for (const Arg& arg : args) {
        std::visit([&array](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                array.append(QString::fromStdString(v));
            else if constexpr (std::is_same_v<T, char>)
                array.append(v == '\0' ? QString() : QString(QChar::fromLatin1(v)));
            else if constexpr (std::is_same_v<T, bool>)
                array.append(v);
            else
                array.append(static_cast<double>(v));
        }, arg);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace qel
