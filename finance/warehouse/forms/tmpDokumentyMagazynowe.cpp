/*
 * Gives warehouse document windows their actions, their warehouse object and the form states that
 * the actions depend on. Settings such as the material type or the warehouse may arrive before
 * that object exists: each setter keeps the value and passes it on if it can, and UtworzMagazyn
 * hands over the kept values once. The data module pointers are borrowed from FobjMagazynu and are
 * valid only while it lives. ActionListQelTestForm then turns the state of the datasets into named
 * form states.
 */
#include "tmpDokumentyMagazynowe.h"

#include "KsiegowaniaMagazynu.h"
#include "QelActions.h"
#include "QelConditionQuery.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dDataBase.h"
#include "dDokumentyKsiegowe.h"
#include "oFinanse.h"
#include "sStanyMagazynowe.h"

namespace qel {

namespace {

// Active is tested first, so a closed dataset counts as having no row and is not asked whether it
// is empty.
bool Wiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// One opener serves documents, stock and products. It looks up the database module on every call
// instead of keeping a connection, and throws before touching the dataset when there is none.
void ListaZWarunkiem(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                     const std::string& condition, const std::string& paramLines)
{
    TdmDataBase* session = dmDataBase();
    if (!session)
        throw Error("Brak połączenia z bazą danych");
    OpenListWithCondition(dataSet, session->Connection(), listSql, params, condition, paramLines);
}

} // namespace

// Without a running program only the list openers and ReleaseForm are filled in, and the remaining
// members keep their defaults. With one, the context holds plain pointers into the program, so it
// must not be used after the program is gone.
MagazynProgramContext ProgramMagazynContext()
{
    MagazynProgramContext c;
    c.Dokumenty.OpenWithCondition = ListaZWarunkiem;
    c.Stany.OpenWithCondition = ListaZWarunkiem;
    c.Produkty.OpenWithCondition = ListaZWarunkiem;
    if (TQelProgram* program = TQelProgram::Current()) {
        c.Dokumenty.Variables = &program->ProgramVariables();
        c.Dokumenty.Params = &program->ProgramParams();
        c.Dokumenty.DateFormat = program->DisplayDateFormat();
        c.Stany.Params = &program->ProgramParams();
        c.Stany.DateFormat = program->DisplayDateFormat();
        c.Produkty.Params = &program->ProgramParams();
        c.JednostkaUzytkownika = program->OrgUnitKey();
        c.GrupaJednostkiUzytkownika = program->OrgUnitGroup();
        c.IsPeriodOpen = [program](int miesiac, int rok, const std::string& sekcja, int podmiot) {
            return program->IsPeriodOpen(miesiac, rok, sekcja, podmiot);
        };
    }
    // The writes run in the system module's transaction, which joins the one
    // a caller opened: a drug given and the record's cost commit together.
    c.ReleaseForm = [](QelObject* okno) {
        // The context knows windows only as QelObject. The cast gives null for a null pointer or
        // an object that is not a widget, and then nothing is released.
        if (auto* widget = dynamic_cast<QWidget*>(okno))
            ReleaseFormWidget(widget);
    };
    return c;
}

TfrmDokumentyMagazynoweTemplate::TfrmDokumentyMagazynoweTemplate(QWidget* parent)
    : TfrmDokumentyKsiegoweTemplate(parent)
{
    // The object name equals the member name. A null group leaves the Category property unset,
    // which is the case for the two CanEdit actions only.
    auto akcja = [this](const char* nazwa, const char* tekst, const char* grupa) {
        auto* a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        if (grupa)
            a->setProperty("Category", QString::fromUtf8(grupa));
        return a;
    };
    // Used for the actions that save or delete, which are made as TQelDBAction; the others are
    // plain TQelAction.
    auto akcjaBazy = [this](const char* nazwa, const char* tekst, const char* grupa) {
        auto* a = new TQelDBAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        a->setProperty("Category", QString::fromUtf8(grupa));
        return a;
    };
    actOMNowy = akcja("actOMNowy", "Nowy", "Dokument");
    actOMSzukaj = akcja("actOMSzukaj", "Szukaj", "Dokument");
    actOMZapisz = akcjaBazy("actOMZapisz", "Zapisz", "Dokument");
    actOMAnuluj = akcja("actOMAnuluj", "Anuluj", "Dokument");
    actOMUsun = akcjaBazy("actOMUsun", "Usuń", "Dokument");
    actOMWyczysc = akcja("actOMWyczysc", "Wyczyść", "Dokument");
    actOMDrukuj = akcja("actOMDrukuj", "Drukuj", "Dokument");
    actPONowa = akcja("actPONowa", "Nowa", "Pozycje obrotu");
    actPOZapisz = akcjaBazy("actPOZapisz", "Zapisz", "Pozycje obrotu");
    actPOAnuluj = akcja("actPOAnuluj", "Anuluj", "Pozycje obrotu");
    actPOUsun = akcjaBazy("actPOUsun", "Usuń", "Pozycje obrotu");
    // These two have neither text nor category. They carry a state condition, which
    // ActionListQelTestForm evaluates to set OMCANEDIT and POCANEDIT.
    actOMCanEdit = akcja("actOMCanEdit", "", nullptr);
    actPOCanEdit = akcja("actPOCanEdit", "", nullptr);
}

TfrmDokumentyMagazynoweTemplate::~TfrmDokumentyMagazynoweTemplate()
{
    // Freed at once: no events may reach this form while it is destroyed.
    delete FskStanyMagazynowe.data();
    // The borrowed pointers are cleared before their owner is freed, so the dataset getters return
    // null from here on.
    FdmDokumentyMagazynowe = nullptr;
    FdmProduktyMagazynu = nullptr;
    FdmStanyMagazynowe = nullptr;
    // The document module inside this object holds a plain pointer to FKsiegowania, so the object
    // goes first. In the reverse order that pointer would dangle while the module is destroyed.
    FobjMagazynu.reset();
    FKsiegowania.reset();
}

// May be called again to rebuild the link to posting. Without a document module nothing changes;
// without a booking definition the old link is removed and none is made.
void TfrmDokumentyMagazynoweTemplate::PodlaczKsiegowania()
{
    if (!FdmDokumentyMagazynowe)
        return;
    TdmDokumentyKsiegowe* modul = dmDokumentyKsiegowe();
    const TOpisDefDokksiegowego* opis = modul ? modul->OpisDefDokksiegowego() : nullptr;
    // The link is cut before the posting object is freed, so the module does not point to freed
    // memory, even when the method returns early below.
    FdmDokumentyMagazynowe->dmDokumentyKsiegowe = nullptr;
    FKsiegowania.reset();
    if (!opis)
        return;
    // The posting fills the booking data of the definition the module keeps.
    FKsiegowania =
        std::make_unique<TKsiegowaniaMagazynu>(*modul, const_cast<TOpisDefDokksiegowego&>(*opis));
    FdmDokumentyMagazynowe->dmDokumentyKsiegowe = FKsiegowania.get();
}

// Works once: later calls return at once and ignore their arguments. A finance object that changes
// afterwards is passed on by UstawStanyModulu instead.
void TfrmDokumentyMagazynoweTemplate::UtworzMagazyn(TdmSystem& system, TobjFinanse* finanse)
{
    if (FobjMagazynu)
        return;
    FobjMagazynu = std::make_unique<TobjMagazynu>(system, finanse, ProgramMagazynContext());
    FdmDokumentyMagazynowe = &FobjMagazynu->dmDokumentyMagazynowe();
    FdmProduktyMagazynu = &FobjMagazynu->dmProduktyMagazynu();
    FdmStanyMagazynowe = &FobjMagazynu->dmStanyMagazynowe();
    PodlaczKsiegowania();
    // The settings written before the facade existed.
    if (!FTypMaterialu.empty())
        FobjMagazynu->SetTypMaterialu(FTypMaterialu);
    // These three are handed over even when empty, whereas an empty material type and a warehouse
    // of 0 or less are held back so that the object keeps its own values.
    FobjMagazynu->SetPrzych_rozch(FPrzych_rozch);
    FobjMagazynu->SetTyp_dokum(FTyp_dokum);
    FobjMagazynu->SetPodTyp_dokum(FPodTyp_dokum);
    if (FMagazyn > 0)
        FobjMagazynu->SetMagazyn(FMagazyn);
    FobjMagazynu->SetRok(Rok());
    FobjMagazynu->SetMiesiac(Miesiac());
}

// Null until UtworzMagazyn has run, so callers must check, as with the two getters below.
TQelClientDataSet* TfrmDokumentyMagazynoweTemplate::dsObrotyMagazynu() const
{
    return FdmDokumentyMagazynowe ? &FdmDokumentyMagazynowe->ObrotyMagazynu : nullptr;
}

TQelClientDataSet* TfrmDokumentyMagazynoweTemplate::dsPozycjeObrotu() const
{
    return FdmDokumentyMagazynowe ? &FdmDokumentyMagazynowe->PozycjaObrotu : nullptr;
}

TQelClientDataSet* TfrmDokumentyMagazynoweTemplate::dsWMagazynie() const
{
    return FdmStanyMagazynowe ? &FdmStanyMagazynowe->WMagazynie : nullptr;
}

// The value is kept even when it is passed on at once, because UtworzMagazyn reads the field when
// the warehouse object is made later.
void TfrmDokumentyMagazynoweTemplate::SetTypMaterialu(const std::string& value)
{
    FTypMaterialu = value;
    if (FobjMagazynu)
        FobjMagazynu->SetTypMaterialu(value);
}

void TfrmDokumentyMagazynoweTemplate::SetPrzych_rozch(const std::string& value)
{
    FPrzych_rozch = value;
    if (FobjMagazynu)
        FobjMagazynu->SetPrzych_rozch(value);
}

void TfrmDokumentyMagazynoweTemplate::SetTyp_dokum(const std::string& value)
{
    FTyp_dokum = value;
    if (FobjMagazynu)
        FobjMagazynu->SetTyp_dokum(value);
    // The type is copied to Rodzaj as well, so a call here changes both together; SetPodTyp_dokum
    // does the same with Podrodzaj.
    Rodzaj = value;
}

void TfrmDokumentyMagazynoweTemplate::SetPodTyp_dokum(const std::string& value)
{
    FPodTyp_dokum = value;
    if (FobjMagazynu)
        FobjMagazynu->SetPodTyp_dokum(value);
    Podrodzaj = value;
}

void TfrmDokumentyMagazynoweTemplate::SetMagazyn(std::int64_t value)
{
    FMagazyn = value;
    // Once the object exists any value is passed on, including 0, unlike in UtworzMagazyn.
    if (FobjMagazynu)
        FobjMagazynu->SetMagazyn(value);
}

void TfrmDokumentyMagazynoweTemplate::SetRok(int value)
{
    TfrmDokumentyKsiegoweTemplate::SetRok(value);
    // The year is read back through Rok() after the base form has taken it, so the warehouse
    // object gets the value the form really holds. SetMiesiac follows the same order.
    if (FobjMagazynu)
        FobjMagazynu->SetRok(Rok());
}

void TfrmDokumentyMagazynoweTemplate::SetMiesiac(int value)
{
    TfrmDokumentyKsiegoweTemplate::SetMiesiac(value);
    if (FobjMagazynu)
        FobjMagazynu->SetMiesiac(Miesiac());
}

void TfrmDokumentyMagazynoweTemplate::UstawStanyModulu()
{
    TfrmDokumentyKsiegoweTemplate::UstawStanyModulu();
    if (FobjMagazynu) {
        TobjFinanse* finanse = objFinanse();
        // The finance object is replaced only when the form has one and it differs from the one in
        // use; a null leaves the current one in place.
        if (finanse && FobjMagazynu->objFinanse() != finanse)
            FobjMagazynu->SetobjFinanse(finanse);
    }
    // Any value other than + or -, an empty one included, turns both states off.
    SetFormState("PRZYCHODY", FPrzych_rozch == "+");
    SetFormState("ROZCHODY", FPrzych_rozch == "-");
}

bool TfrmDokumentyMagazynoweTemplate::EdycjaWModule() const
{
    if (!Installed() || !FobjMagazynu)
        return false;
    return FobjMagazynu->ProduktMagazynuEdit() || FobjMagazynu->StanMagazynuEdit() ||
           FobjMagazynu->DokumentMagazynuEdit();
}

// Before installation, or without a warehouse object, only the base form's states are refreshed
// and the ones below keep their last values.
void TfrmDokumentyMagazynoweTemplate::ActionListQelTestForm()
{
    TfrmDokumentyKsiegoweTemplate::ActionListQelTestForm();
    if (!Installed() || !FobjMagazynu)
        return;
    TQelClientDataSet& om = FdmDokumentyMagazynowe->ObrotyMagazynu;
    TQelClientDataSet& po = FdmDokumentyMagazynowe->PozycjaObrotu;
    SetFormState("JESTOBROTMAGAZYNU", Wiersz(om));
    SetFormState("JESTPOZYCJAOBROTU", Wiersz(po));
    SetFormState("NOWAPOZYCJAOBROTU", po.Active() && po.State() == TDataSetState::dsInsert);
    SetFormState("DOKUMENTKOREKTY", TrimmedTextIfPresent(om, "KOREKTA") == "T");
    SetFormState("JESTKOREKTAOBROTU", !TrimmedTextIfPresent(om, "OpisKorekty").empty());
    // A key counts as a link only above zero, so a document with 0 here is not treated as a
    // correction of another. The seller's key is judged the same way.
    SetFormState("JESTKORYGOWANYOBROT", FieldIntIfPresent(om, "ORYGKLUCZ") > 0);
    SetFormState("JESTSPRZEDAWCA", FieldIntIfPresent(om, "FIRMA") > 0);
    SetFormState("POZYCJADOFAKTURY", !TrimmedTextIfPresent(po, "OpisFaktury").empty());
    SetFormState("EDYCJAOBROTMAGAZYNU", Editing(om));
    SetFormState("EDYCJAPOZYCJAOBROTU", Editing(po));
    // Wider than EDYCJASTANU below: while only a document is being edited this state is on and
    // EDYCJASTANU is off.
    SetFormState("EDYCJAMAGAZYNU", EdycjaWModule());
    SetFormState("EDYCJASTANU", FobjMagazynu->ProduktMagazynuEdit() || FobjMagazynu->StanMagazynuEdit());
    // These two come last because they test the actions' conditions against the list's current
    // states. Set any earlier, they could be judged by states left from the previous pass.
    SetFormState("OMCANEDIT", actOMCanEdit->ActionStates().Holds(ActionList()->States()));
    SetFormState("POCANEDIT", actPOCanEdit->ActionStates().Holds(ActionList()->States()));
}

} // namespace qel
