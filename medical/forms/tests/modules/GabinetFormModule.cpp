// A form module for the office tests: the gynaecology office's sets take
// the new-visit event, any other identifier an event of a longer name.
// On the new-visit event it writes the week field of the examination memo
// and reads the unit back.
#include "QelFormModuleApi.h"

#include <cstring>
#include <string>

namespace {

struct OfficeObject {
    QelFormModuleObject api{};
    QelFormInterface form{};
};

void Call(void* self, const char* event, const char*)
{
    auto* object = static_cast<OfficeObject*>(self);
    if (std::strcmp(event, "NOWAWIZYTA") != 0)
        return;
    const std::string unit = object->form.DataCall(object->form.context, "ZAKLAD", "[]");
    object->form.FunctionCall(object->form.context, "POLEDANYCH",
                              ("[\"PlikDoWorda_D\",\"MEMDANE;CZ_TYDZ\",\"modul " + unit + "\"]").c_str());
}

void Release(void* self, int) { delete static_cast<OfficeObject*>(self); }

} // namespace

extern "C" {

int Install(void) { return 0; }

void UnInstall(void) {}

const QelFormModuleObject* FormInstall(const QelFormInterface* form)
{
    if (form->version != QEL_FORM_MODULE_API_VERSION)
        return nullptr;
    auto* object = new OfficeObject;
    object->form = *form;
    object->api.version = QEL_FORM_MODULE_API_VERSION;
    object->api.self = object;
    object->api.events = std::strcmp(form->identifier, "GIN-GAB;GIN-PAC") == 0 ? "NOWAWIZYTA;POBRANIEWIZYTY"
                                                                                : "NOWAWIZYTAX";
    object->api.Call = Call;
    object->api.Release = Release;
    return &object->api;
}
}
