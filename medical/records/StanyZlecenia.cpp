#include "StanyZlecenia.h"

#include "QelFieldValues.h"

namespace qel {

DaneStanuZlecenia DaneStanuZlecenia::Z(TQelClientDataSet* zlecenia)
{
    DaneStanuZlecenia d;
    if (!zlecenia || !zlecenia->Active() || (zlecenia->IsEmpty() && !Editing(*zlecenia)))
        return d;
    d.Jest = true;
    d.Edycja = Editing(*zlecenia);
    d.Stan = Trim(zlecenia->FieldByName("STAN").AsString());
    d.Zaklad = zlecenia->FieldByName("ZAKLAD").AsInteger();
    d.ZnanyLekarz = zlecenia->FieldByName("ZNANYLEKARZ").AsInteger();
    d.WPortalu = zlecenia->FieldByName("WPORTALU").AsInteger();
    d.ZlcOsoba = zlecenia->FieldByName("ZLC_OSOBA").AsInteger();
    return d;
}

void UstawStanyZlecenia(const DaneStanuZlecenia* dane, std::int64_t zakladFormy, std::int64_t uzytkownik,
                        FormStateFlags& flags)
{
    const bool jest = dane && dane->Jest;
    auto set = [&flags](const char* name, bool value) { flags.Set(StateSection::Form, name, value); };
    set("ISDATA", jest);
    set("EDIT", jest && dane->Edycja);
    set("ZLECENIEDOREALIZACJI", jest && (dane->Stan == "D" || dane->Stan == "E"));
    set("ZLECENIEWYKONANE", jest && dane->Stan == "W");
    set("ZLECENIEZDOZODORU",
        jest && ((dane->Zaklad > 0 && dane->Zaklad == zakladFormy) || dane->ZnanyLekarz > 0 || dane->WPortalu > 0));
    set("ZLECENIELEKARZA", jest && uzytkownik > 0 && dane->ZlcOsoba == uzytkownik);
}

std::string RodzajeWydrukuZlecenia(const std::string& typ, std::int64_t podtyp)
{
    if (typ == "S")
        return "WZL;SKS;KSR;KS1;SKD;KDR;KD1;SKH;KHR;KH1;DRH";
    if (typ == "P" && podtyp == 1)
        return "LDJ";
    return "WZL";
}

} // namespace qel
