// The invoice form's actions that fill an invoice from another document: the
// corrected invoice chosen for a correction, the correction's lines taken
// from it ("Utwórz dane korekty", also with the "before" lines only), a copy
// of another invoice, the lines of a warehouse issue ("WZ", "PZ" on
// purchases) no invoice covers yet, and the surcharges of a purchase spread
// onto its receipt lines or taken off them. The sales module does the work;
// each action runs in one transaction with KOPIOWANIE held (which blocks the
// form's other actions) and posts the whole invoice again.
#include "tmpFakturyZakupy.h"

#include "NarzutyPZ.h"
#include "OpisyDefinicji.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "QelPodmioty.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelWaitCursor.h"
#include "SzablonFakturZakupow.h"
#include "WyborDokumentu.h"
#include "dCennikiSprzedazy.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "oMagazynu.h"
#include "sDokumentyKsiegowe.h"

#include <QCoreApplication>
#include <QStatusBar>

namespace qel {

namespace {

constexpr const char* kCzyPobracKorekte = "Czy pobrać dane do korekty z oryginału ?";
constexpr const char* kTworzenieKorekty = "Tworzenie korekty ...";
constexpr const char* kWybranoBiezacy = "Wybrano bieżący dokument";
constexpr const char* kBrakMagazynow = "W rejestrze brak obsługi magazynów";

// The keys of the invoice's data text a correction repeats.
constexpr const char* kKluczeVat[] = {"KlasGTU", "KlasJPK", "KlasExport", "TypDokum", "KorPdstOpod"};

TQelAction& AkcjaProsta(TQelCustomAction* a)
{
    auto* p = qobject_cast<TQelAction*>(a);
    if (!p)
        throw Error("Brak akcji formy");
    return *p;
}

} // namespace

void TfrmFakturyZakupyTemplate::AkcjeKorekt()
{
    // The corrected invoice, chosen with the button beside its number.
    auto* wybor = new TQelAction(QStringLiteral("Wybierz"), ActionList());
    wybor->setObjectName("actWyborKorygowanejFaktury");
    wybor->setToolTip(QStringLiteral("Wybór korygowanej faktury"));
    for (const AkcjaSzablonuFaktur& a : AkcjeSzablonuFaktur())
        if (std::string(a.Nazwa) == "actEdycjaDanychKorekty")
            wybor->SetActionStates(StanyAkcjiFaktur(a));
    wybor->OnExecute = [this](TQelAction&) { WyborKorygowanejFaktury(); };

    // The corrected invoice's lines, checked again inside the transaction
    // against a correction another workstation linked meanwhile.
    auto korekta = [this](bool tylkoOryginal) {
        if (!AskYesNo(kCzyPobracKorekte))
            throw SilentAbort();
        Kopiowanie(
            [this, tylkoOryginal] {
                TQelClientDataSet& h = Naglowek();
                FdmSprzedazZakupy->SprawdzKorygowanyDokument(FieldInt(h, "VATORYGKLUCZ"), FieldInt(h, "KLUCZ"));
                FdmSprzedazZakupy->KopiujSpecyfikacjeFaktury(false, false, tylkoOryginal);
            },
            kTworzenieKorekty);
    };
    AkcjaProsta(Akcja("actUtworzKorekte")).OnExecute = [korekta](TQelAction&) { korekta(false); };
    AkcjaProsta(Akcja("actUtworzKorekteBylo")).OnExecute = [korekta](TQelAction&) { korekta(true); };

    AkcjaProsta(Akcja("actKopiaFaktury")).OnExecute = [this](TQelAction&) {
        TQelClientDataSet& h = Naglowek();
        const bool firma = FieldInt(h, "FIRMA") >= 1;
        const std::int64_t zrodlo =
            WybierzDokument(firma ? "K" : "C", FieldInt(h, firma ? "FIRMA" : "PACJENT"), nullptr);
        if (zrodlo == 0)
            throw SilentAbort();
        if (zrodlo == FieldInt(h, "KLUCZ"))
            throw Error(kWybranoBiezacy);
        Kopiowanie([this, zrodlo] { FdmSprzedazZakupy->KopiujSpecyfikacjeFaktury(false, true, true, zrodlo); });
    };

    AkcjaProsta(Akcja("actPobierzWZ")).OnExecute = [this](TQelAction&) {
        const std::string linie = SlownikMagazynow();
        if (linie.empty())
            throw Error(kBrakMagazynow);
        const bool sprzedaz = Typ == "F";
        const std::string rodzaj = sprzedaz ? "WZ" : "PZ";
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.paramObject = FobjMagazynu.get();
        o.args = {std::string(sprzedaz ? "WZ=Wydanie na zewnątrz" : "PZ=Przychód zewnętrzny"),
                  linie,
                  std::to_string(Rok()),
                  std::to_string(Miesiac()),
                  rodzaj,
                  static_cast<int>(FieldInt(Naglowek(), "FIRMA"))};
        FormRef<TqelForm> okno;
        bool wybrano = false;
        try {
            wybrano = ExecuteFormByName("TskDokumentyDlaMagazynuTypu", okno, o, "Wybór dokumentu magazynowego");
        } catch (...) {
            ReleaseForm(okno);
            throw;
        }
        ReleaseForm(okno);
        const std::int64_t obrot = wybrano ? SeekResultKey() : 0;
        if (obrot <= 0)
            throw SilentAbort();
        Kopiowanie([this, obrot, sprzedaz] {
            const std::string stawka = OpisDefDokksiegowego ? OpisDefDokksiegowego->DomyslnaStawkaVAT : std::string();
            Variant bonifikata;
            if (sprzedaz)
                bonifikata = dmDokumentyKsiegowe()->DokumentyKsiegoweMemo.FieldByName("Bonifikata").Value();
            FdmSprzedazZakupy->PobierzDokumentMagazynu(
                obrot, [this](std::int64_t magazyn) { return CennikDlaMagazynu(magazyn); }, stawka, bonifikata);
        });
    };

    AkcjaProsta(Akcja("actUtworzNarzutyDoPZ")).OnExecute = [this](TQelAction&) {
        if (!AskYesNo(KomunikatyNarzutow::CzyWyliczyc))
            throw SilentAbort();
        Kopiowanie([this] { FdmSprzedazZakupy->NarzutyDoPZ(); });
        InfoMessage(KomunikatyNarzutow::Utworzono);
    };
    AkcjaProsta(Akcja("actUsunNarzutyDoPz")).OnExecute = [this](TQelAction&) {
        if (!AskYesNo(KomunikatyNarzutow::CzyUsunac))
            throw SilentAbort();
        Kopiowanie([this] { FdmSprzedazZakupy->UsunNarzutyDoPZ(); });
        InfoMessage(KomunikatyNarzutow::Usunieto);
    };

    // A correction saved is checked again inside its transaction, so two
    // workstations cannot link two corrections to one invoice.
    auto zapiszBazy = actDokZapisz->InsideTransaction;
    actDokZapisz->InsideTransaction = [this, zapiszBazy](TQelDBAction& a) {
        TQelClientDataSet& h = Naglowek();
        if (TrimmedText(h, "VATKOREKTA") == "T" && FieldInt(h, "VATORYGKLUCZ") > 0)
            FdmSprzedazZakupy->SprawdzKorygowanyDokument(FieldInt(h, "VATORYGKLUCZ"), FieldInt(h, "KLUCZ"));
        zapiszBazy(a);
    };
}

void TfrmFakturyZakupyTemplate::Kopiowanie(const std::function<void()>& wTransakcji, const char* status)
{
    TQelWaitCursor klepsydra;
    QStatusBar* pasek = StatusBar();
    if (status && pasek)
        pasek->showMessage(QString::fromUtf8(status));
    FKopiowanie = true;
    UpdateFormState();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    auto koniec = [&] {
        FKopiowanie = false;
        if (status && pasek)
            pasek->clearMessage();
        // The invoice as the database holds it now (a rolled-back one too).
        OdswiezDane();
    };
    try {
        dmSystem()->RunTransaction([&] {
            wTransakcji();
            DekretacjaDokumentu();
        });
    } catch (...) {
        koniec();
        throw;
    }
    koniec();
}

void TfrmFakturyZakupyTemplate::WyborKorygowanejFaktury()
{
    TQelClientDataSet& h = Naglowek();
    const std::string rodzaj = TrimmedText(h, "TYPDOTYCZY");
    const bool firma = rodzaj == "K";
    std::string opis;
    const std::int64_t k =
        WybierzDokument(rodzaj.empty() ? "C" : rodzaj, FieldInt(h, firma ? "FIRMA" : "PACJENT"), &opis);
    if (k == 0)
        return;
    FdmSprzedazZakupy->SprawdzKorygowanyDokument(k, FieldInt(h, "KLUCZ"));
    const DaneKorygowanego d = FdmSprzedazZakupy->DaneKorygowanegoDokumentu(k);
    DoEdycji();
    h.FieldByName("VATORYGSYMBOL").SetAsString(Typ == "F" ? (opis.empty() ? d.Symbol : opis) : d.SymbolDostawcy);
    h.FieldByName("VATORYGDATA_WYST").SetValue(d.DataWyst);
    h.FieldByName("VATORYGKLUCZ").SetAsInteger(k);
    if (FieldInt(h, "ZAKLAD") <= 0 && d.Zaklad > 0)
        h.FieldByName("ZAKLAD").SetAsInteger(d.Zaklad);
    // Only the VAT section of the corrected invoice's data text.
    TQelParamList zrodlo(d.Dane), dane;
    for (const char* klucz : kKluczeVat) {
        const std::string w = zrodlo.ReadAsString("VAT", klucz, "");
        if (!w.empty())
            dane.WriteAsString("VAT", klucz, w);
    }
    h.FieldByName("DANE").SetAsString(dane.GetParamText());
    h.FieldByName("FRASPLITPAYMENT").SetValue(d.SplitPayment);
    if (d.UmowaNfz > 0 && d.Kapitacja == "T") {
        h.FieldByName("ODDZIAL_NFZ").SetValue(d.OddzialNfz);
        h.FieldByName("UMOWA_NFZ").SetAsInteger(d.UmowaNfz);
        h.FieldByName("KAPITACJA").SetAsString(d.Kapitacja);
        h.FieldByName("TYP_RACH_NFZ").SetAsInteger(d.TypRachNfz > 0 ? d.TypRachNfz : 1);
        if (d.RokRozlNfz > 0)
            h.FieldByName("ROK_ROZL_NFZ").SetAsInteger(d.RokRozlNfz);
        if (d.MiesiacRozlNfz > 0)
            h.FieldByName("MIESIAC_ROZL_NFZ").SetAsInteger(d.MiesiacRozlNfz);
    }
    UpdateFormState();
}

std::int64_t TfrmFakturyZakupyTemplate::WybierzDokument(const std::string& typDotyczy, std::int64_t dotyczy,
                                                        std::string* opis)
{
    // A module of its own, so that the form's document stays current.
    std::unique_ptr<TdmDokumentyKsiegowe> modul = KopiadmDokumentyKsiegowe();
    TObiektDokumentowKsiegowych obiekt(*modul);
    FormRef<TskDokumentyKsiegowe> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.paramObject = &obiekt;
    o.args = {static_cast<int>(Podmiot()),
              Typ,
              Rok(),
              Miesiac(),
              static_cast<int>(DefinicjaDokKsiegowego()),
              false,
              false,
              typDotyczy,
              static_cast<int>(dotyczy)};
    std::int64_t klucz = 0;
    try {
        if (ExecuteForm(okno, o)) {
            klucz = SeekResultKey();
            TQelClientDataSet& wykaz = modul->WykazDokumentow;
            if (opis && klucz > 0 && Biezacy(wykaz) && wykaz.FindField("OpisDokumentu"))
                *opis = Trim(wykaz.FieldByName("OpisDokumentu").AsString());
        }
    } catch (...) {
        ReleaseForm(okno);
        throw;
    }
    ReleaseForm(okno);
    return klucz;
}

} // namespace qel
