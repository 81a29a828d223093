// A form module for the tests: takes the identifier "PROBNY", handles the
// events "ZAPIS" and "ODCZYT" and answers ZAPIS by calling back the form.
#include "QelFormModuleApi.h"

#include <cstring>
#include <string>

namespace {

int gInstalled = 0;

struct SampleObject {
    QelFormModuleObject api{};
    QelFormInterface form{};
    std::string last;
};

void Call(void* self, const char* event, const char* args)
{
    auto* object = static_cast<SampleObject*>(self);
    object->last = std::string(event) + args;
    if (std::strcmp(event, "ZAPIS") == 0)
        object->form.FunctionCall(object->form.context, "Zapisano", args);
}

void Release(void* self, int runUnInstall)
{
    auto* object = static_cast<SampleObject*>(self);
    if (runUnInstall)
        object->form.DataCall(object->form.context, "Odlaczono", "[]");
    delete object;
}

} // namespace

extern "C" {

int Install(void)
{
    ++gInstalled;
    return 0;
}

void UnInstall(void) { --gInstalled; }

const QelFormModuleObject* FormInstall(const QelFormInterface* form)
{
    if (form->version != QEL_FORM_MODULE_API_VERSION || std::strcmp(form->identifier, "PROBNY") != 0)
        return nullptr;
    auto* object = new SampleObject;
    object->form = *form;
    object->api.version = QEL_FORM_MODULE_API_VERSION;
    object->api.self = object;
    object->api.events = "zapis;ODCZYT";
    object->api.Call = Call;
    object->api.Release = Release;
    // The module reads the form's input at once.
    form->DataCall(form->context, "Wejscie", form->input);
    return &object->api;
}
}
