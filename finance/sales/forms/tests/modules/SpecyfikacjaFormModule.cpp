// A form module for the invoice lines' tests. It takes the form names
// "FRMSPCMODUL" (two events with their captions) and "FRMSPCBEZZDARZEN"
// (none). Every event it gets is appended with its values to the file the
// environment's QEL_SPC_MODUL_LOG names, one line each; "DODAJ" asks the
// form for a line posted at once (then for a line with a value of the
// wrong kind and for a command the form does not know) and writes down
// the answers; "BLOKUJ" freezes the form's lines and leaves them so.
#include "QelFormModuleApi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct LinesObject {
    QelFormModuleObject api{};
    QelFormInterface form{};
};

void Log(const std::string& line)
{
    const char* file = std::getenv("QEL_SPC_MODUL_LOG");
    if (!file)
        return;
    if (FILE* f = std::fopen(file, "a")) {
        std::fputs((line + "\n").c_str(), f);
        std::fclose(f);
    }
}

std::string Ask(LinesObject* o, const char* command, const char* args)
{
    const char* answer = o->form.FunctionCall(o->form.context, command, args);
    return answer ? answer : "";
}

void Call(void* self, const char* event, const char* args)
{
    auto* o = static_cast<LinesObject*>(self);
    Log(std::string(event) + (args ? args : ""));
    if (std::strcmp(event, "DODAJ") == 0) {
        Log("UTWORZSPECYFIKACJE=" +
            Ask(o, "UtworzSpecyfikacje",
                "[0,0,0,\"Wpis modułu\",\"\",\"\",\"szt\",150000,1234567,\"zewnętrzny\",\"\",true,0,0,0,0]"));
        Log("ZLY=" + Ask(o, "UTWORZSPECYFIKACJE",
                         "[0,0,0,\"Wpis\",\"\",\"\",\"szt\",\"1\",100000,\"\",\"\",true,0,0,0,0]"));
        Log("NIEZNANE=" + Ask(o, "NIEZNANE", "[]"));
    } else if (std::strcmp(event, "BLOKUJ") == 0) {
        Log("BLOKUJSPECYFIKACJE=" + Ask(o, "BLOKUJSPECYFIKACJE", "[]"));
    }
}

void Release(void* self, int) { delete static_cast<LinesObject*>(self); }

} // namespace

extern "C" {

int Install(void) { return 0; }

void UnInstall(void) {}

const QelFormModuleObject* FormInstall(const QelFormInterface* form)
{
    if (form->version != QEL_FORM_MODULE_API_VERSION)
        return nullptr;
    const bool events = std::strcmp(form->identifier, "FRMSPCMODUL") == 0;
    if (!events && std::strcmp(form->identifier, "FRMSPCBEZZDARZEN") != 0)
        return nullptr;
    auto* object = new LinesObject;
    object->form = *form;
    object->api.version = QEL_FORM_MODULE_API_VERSION;
    object->api.self = object;
    object->api.events = events ? "dodaj=Dodaj pozycję z modułu;BLOKUJ=Zablokuj specyfikację" : "";
    object->api.Call = Call;
    object->api.Release = Release;
    return &object->api;
}
}
