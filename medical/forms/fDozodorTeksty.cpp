// Texts carried into the current visit so that they need not be typed again:
// observations into the description for the referring doctor, prescriptions
// and procedures of this visit, the previous visit's texts and codes, the
// previous examination record and the latest earlier ICF codes. Nothing here
// saves the visit: the user saves it with "Zapisz".
#include "fDozodor.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "TekstyWizyty.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"

#include <QAction>
#include <QCheckBox>

namespace qel {

namespace {

// The open check comes first, so a closed dataset is never asked whether it is empty.
bool MaWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// A closed or empty dataset, an unknown field name and a null value all come back as an empty
// string. Callers therefore cannot tell a missing field from a blank one, and a mistyped name
// gives blank text instead of an error.
std::string TekstPola(TQelClientDataSet& ds, const std::string& pole)
{
    if (!MaWiersz(ds))
        return {};
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

// The diagnosis codes the ICD-10 copy takes over from the previous visit.
constexpr const char* kKodyICD10[] = {"CHOROBAZAS1", "CHOROBAZAS2", "CHOROBAZAS3", "CHOROBAWSP1", "CHOROBAWSP2",
                                      "CHOROBAWSP3", "CHOROBAWSP4", "CHOROBAWSP5", "ORPHANET"};

} // namespace

void TfrmDozodor::UtworzAkcjeTekstow()
{
    TQelActionList* lista = ActionList();
    const char* kStany = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nCANEDIT\n!ANULOWANA\n[USER]\nEDIT";
    // The work is moved into the handler, because this helper and its parameters are gone by the
    // time the user clicks. What is passed as praca must therefore hold its own captures by value.
    auto akcja = [&](const char* tytul, const char* nazwa, std::function<void()> praca) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(kStany);
        a->OnExecute = [praca = std::move(praca)](TQelAction&) { praca(); };
        return a;
    };
    // Handlers copy this lambda, which holds only the form pointer. The memo is thus read at the
    // moment of the click, so text typed after the actions were created is included.
    auto pole = [this](const char* nazwa) { return TekstPola(FdmRuchPrzychodni->RuchPrzychodniMemo, nazwa); };

    actLK_wywiadDoOpisu = akcja("Wywiad lekarski", "actLK_wywiadDoOpisu",
                                [this, pole] { DopiszDoOpisu(pole("WywiadLekarski"), "LK_opis"); });
    actLK_BadanieLekDoOpisu = akcja("Badanie lekarskie", "actLK_BadanieLekDoOpisu",
                                    [this, pole] { DopiszDoOpisu(pole("BadanieLekarskie"), "LK_opis"); });
    actLK_BadanieDodDoOpisu = akcja("Badania dodatkowe", "actLK_BadanieDodDoOpisu",
                                    [this, pole] { DopiszDoOpisu(pole("WynikiBadan"), "LK_opis"); });
    actLK_ZleceniaDoOpisu = akcja("Zlecenia, wydane skierowania i zaświadczenia", "actLK_ZleceniaDoOpisu",
                                  [this, pole] { DopiszDoOpisu(pole("Zalecenia"), "LK_opis"); });
    actLK_farm = akcja("Dane z recept", "actLK_farm", [this] { DaneZReceptDoOpisu("LK_wsk_farm"); });
    actLK_ZastLeczDoWskazowekFarm = akcja("Zastosowane leczenie", "actLK_ZastLeczDoWskazowekFarm",
                                          [this, pole] { DopiszDoOpisu(pole("Leczenie"), "LK_wsk_farm"); });
    actZL_farm = akcja("Wystawione recepty", "actZL_farm", [this] { DaneZReceptDoOpisu("Leczenie"); });
    actZL_proc = akcja("Wykonane procedury", "actZL_proc", [this] { ProceduryDoOpisu(); });

    actInitBadanie = akcja("Inicjowanie danych badania na zakładce", "actInitBadanie",
                           [this] { memoEditBadanie_.Inicjowanie(); });
    actPoprzBadanie = akcja("Pobranie danych z poprzedniego pobytu", "actPoprzBadanie", [this] {
        TobjPrzychodni& o = *FobjPrzychodni;
        // The key and data are looked up on each click from the session object's current patient,
        // stay and office and the visit's date, so nothing is kept from a visit shown earlier.
        const PoprzednieBadanie b =
            PoprzednieBadaniePacjenta(o.SystemDanych(), o.Pacjent(), o.Pobyt(), o.Zaklad(),
                                      FdmRuchPrzychodni->RuchPrzychodni.FieldByName("PRZ_DATA").AsDateTime());
        memoEditBadanie_.Inicjowanie(b.Dane);
    });
    actDanePoprzBadania = akcja("Wyświetlenie danych z poprzedniego pobytu", "actDanePoprzBadania", [this] {
        TobjPrzychodni& o = *FobjPrzychodni;
        const PoprzednieBadanie b =
            PoprzednieBadaniePacjenta(o.SystemDanych(), o.Pacjent(), o.Pobyt(), o.Zaklad(),
                                      FdmRuchPrzychodni->RuchPrzychodni.FieldByName("PRZ_DATA").AsDateTime());
        FormRef<TqelForm> okno;
        FormOptions opcje;
        opcje.floating = true;
        opcje.masterForm = this;
        opcje.releaseAfterClose = true;
        // The session object goes to the window by address, not as a copy; the found record is
        // named only by its key in the arguments.
        opcje.unitKey = static_cast<int>(o.Zaklad());
        opcje.paramObject = &o;
        opcje.args = {Arg(static_cast<int>(b.Klucz))};
        ExecuteFormByName("TfrmPoprzedniPobytMemo", okno, opcje, "Wyświetlenie danych z poprzedniego pobytu");
    });

    // The menus of the memos the texts go into.
    auto menu = [this](const char* nazwa, std::initializer_list<TQelAction*> akcje) {
        // A memo absent from the form is skipped, and its actions still exist. With
        // ActionsContextMenu Qt builds the menu from the widget's actions in the order they were
        // added, so the order of each list below is the order the user sees.
        auto* m = findChild<TQelDBMemo*>(nazwa);
        if (!m)
            return;
        m->setContextMenuPolicy(Qt::ActionsContextMenu);
        for (TQelAction* a : akcje)
            m->addAction(a);
    };
    menu("mmLK_opis",
         {actLK_wywiadDoOpisu, actLK_BadanieLekDoOpisu, actLK_BadanieDodDoOpisu, actLK_ZleceniaDoOpisu});
    menu("mmLK_wsk_farm", {actLK_farm, actLK_ZastLeczDoWskazowekFarm});
    menu("mmLeczenie", {actZL_farm, actZL_proc});
}

// Every text written into the visit memo goes this way: the visit into edit,
// a pending change of the memo record posted, the record into edit again.
TQelMemoRecordDataSet& TfrmDozodor::MemoWizytyDoZapisu()
{
    TQelClientDataSet& w = FdmRuchPrzychodni->RuchPrzychodni;
    if (!MaWiersz(w))
        throw Error("Brak danych");
    // Only browse is switched to edit; a visit already being edited or inserted keeps its state
    // and its pending values.
    if (w.State() == TDataSetState::dsBrowse)
        w.Edit();
    TQelMemoRecordDataSet& memo = FdmRuchPrzychodni->RuchPrzychodniMemo;
    if (Editing(memo))
        memo.Post();
    memo.Edit();
    return memo;
}

void TfrmDozodor::DopiszDoOpisu(const std::string& tekst, const std::string& pole)
{
    // The qel:: prefix is required: inside this method the plain name finds the member, which
    // hides the free function that joins the texts. The result is computed before the memo is
    // prepared, so an error while joining leaves the visit and memo states as they were.
    const std::string wynik = qel::DopiszDoOpisu(TekstPola(FdmRuchPrzychodni->RuchPrzychodniMemo, pole), tekst);
    MemoWizytyDoZapisu().FieldByName(pole).SetAsString(wynik);
}

// The target field is a parameter because the same prescriptions serve both LK_wsk_farm and
// Leczenie. They are queried before anything goes into edit, so a failed query does not leave the
// visit half opened for editing.
void TfrmDozodor::DaneZReceptDoOpisu(const std::string& pole)
{
    TobjPrzychodni& o = *FobjPrzychodni;
    const std::vector<PozycjaReceptyOpisu> pozycje =
        PozycjeReceptWizyty(o.SystemDanych(), o.Pacjent(), o.Pobyt(), o.Zaklad(), o.Wizyta());
    const std::string wynik = ReceptyDoOpisu(TekstPola(FdmRuchPrzychodni->RuchPrzychodniMemo, pole), pozycje);
    MemoWizytyDoZapisu().FieldByName(pole).SetAsString(wynik);
}

// Works like the prescriptions, but always reads and writes Leczenie, and the query goes by stay,
// office and visit without the patient.
void TfrmDozodor::ProceduryDoOpisu()
{
    TobjPrzychodni& o = *FobjPrzychodni;
    const std::vector<ProceduraOpisu> procedury =
        ProceduryWizytyDoOpisu(o.SystemDanych(), o.Pobyt(), o.Zaklad(), o.Wizyta());
    const std::string wynik =
        qel::ProceduryDoOpisu(TekstPola(FdmRuchPrzychodni->RuchPrzychodniMemo, "Leczenie"), procedury);
    MemoWizytyDoZapisu().FieldByName("Leczenie").SetAsString(wynik);
}

// The name ICD10 is a keyword that selects the code copy; any other value must be a field present
// in both the previous and the current memo. Text is replaced, not appended: if the previous
// Zalecenia is null, the current one becomes an empty string.
void TfrmDozodor::KopiujZPoprzedniej(const std::string& pole)
{
    TQelClientDataSet& poprz = FdmRuchPrzychodni->PoprzRuchPrzychMemo;
    if (!MaWiersz(poprz))
        throw Error("Brak danych");
    if (pole != "ICD10") {
        const std::string tekst = TekstPola(poprz, pole);
        MemoWizytyDoZapisu().FieldByName(pole).SetAsString(tekst);
        return;
    }
    // The codes are read from the previous visit's memo dataset but written to the visit record
    // itself, so this branch puts only the visit into edit and leaves the memo alone.
    TQelClientDataSet& w = FdmRuchPrzychodni->RuchPrzychodni;
    if (!MaWiersz(w))
        throw Error("Brak danych");
    if (w.State() == TDataSetState::dsBrowse)
        w.Edit();
    // Every listed code is overwritten, also when the previous visit had none. If it held only
    // CHOROBAZAS1 = "I10", the current visit gets "I10" there and null, not an empty string, in
    // the other fields, so its own earlier codes do not survive.
    for (const char* kod : kKodyICD10) {
        const std::string t = TekstPola(poprz, kod);
        if (t.empty())
            w.FieldByName(kod).SetValue(Variant());
        else
            w.FieldByName(kod).SetAsString(t);
    }
}

void TfrmDozodor::PoprzednieICF()
{
    TQelClientDataSet& w = FdmRuchPrzychodni->RuchPrzychodni;
    if (!MaWiersz(w))
        throw Error("Brak danych");
    // Patient, office and date come from the visit row, not from the session object. The search
    // runs before the edit, so an error in it leaves the visit in its former state.
    const PoprzedniICF icf =
        PoprzedniICFPacjenta(FobjPrzychodni->SystemDanych(), w.FieldByName("PACJENT").AsInteger(),
                             w.FieldByName("ZAKLAD").AsInteger(), w.FieldByName("PRZ_DATA").AsDateTime());
    if (w.State() == TDataSetState::dsBrowse)
        w.Edit();
    // The found value replaces the current ICF without asking. The message that may follow comes
    // after the write, so it informs the user and cannot stop the copy.
    w.FieldByName("ICF").SetAsString(icf.ICF);
    if (icf.Ostrzezenie)
        InfoMessage(JoinStrings(OstrzezenieICF(icf.Data, FobjPrzychodni->FormatDatyProgramu()), "\n"));
}

// Both boxes are set even when the data module is not there yet. Qt's setChecked emits toggled
// only on a real change, so a box already at this value stays quiet.
void TfrmDozodor::OsobaBiezacaClick(bool value)
{
    // The two boxes show one setting.
    chkOsobaBiezaca->setChecked(value);
    chkOsobaBiezaca2->setChecked(value);
    if (!FdmRuchPrzychodni)
        return;
    // The flag is set before the previous visit is fetched again, so that the fetch runs under the
    // new setting. Without a visit row only the flag changes.
    FdmRuchPrzychodni->PoprzRuchPrzychMemoOsobaBiezaca = value;
    if (MaWiersz(FdmRuchPrzychodni->RuchPrzychodni))
        FdmRuchPrzychodni->PobierzDanePoprzedniejWizyty();
    UpdateFormState();
}

} // namespace qel
