/*
 * Drives the sales invoice form on top of its template: it makes and wires the actions, reacts to
 * register and document changes, and carries out printing, NFZ picks, the recipient swap and the
 * contract display. The constructor reads the user's rights first, since both the actions and the
 * menu depend on them. UstawStanyModulu then binds the controls to the data modules, and
 * ZmianaRejestru decides which of them suit the register. The handlers work on the header and line
 * datasets held by those modules, so they need the modules in place. ActionListQelTestForm turns a
 * snapshot of the same data into named form states that steer the controls.
 */
#include "fFaktury.h"

#include "FakturySprzedazy.h"
#include "FlagaNaCzas.h"
#include "OpisyDefinicji.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDrukarkaFiskalna.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dCennikiSprzedazy.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "gUmowaZFirma.h"
#include "oFinanse.h"
#include "prnFaktury.h"
#include "prnSprzedazZakupy.h"
#include "sFirmy.h"
#include "sPacjenci.h"

#include <QFileDialog>
#include <QLabel>
#include <QMenu>

namespace qel {

namespace {

// A look-up opened modally over the form: the key chosen, 0 when cancelled.
template <class T> std::int64_t Szukaj(QWidget* master)
{
    FormRef<T> look;
    FormOptions o;
    o.modal = true;
    o.masterForm = master;
    o.releaseAfterClose = true;
    const bool ok = ExecuteForm(look, o);
    // The callers test the key with "> 0", so a cancelled look-up needs no flag of its own. The
    // key is fetched before the look-up form is released.
    const std::int64_t klucz = ok ? SeekResultKey() : 0;
    ReleaseForm(look);
    return klucz;
}

// The right of the logged-in user has the value "YES"; the administrator
// always has it.
bool PrawoTak(const char* zakladka, const char* prawo)
{
    FormEnvironment* env = CurrentFormEnvironment();
    // With no form environment there is no user to ask about, so the right counts as refused.
    if (!env)
        return false;
    if (env->IsSysdba())
        return true;
    // A right with no value is refused as well. Blanks around the value are ignored, but case is
    // not: " YES " passes and "Yes" does not.
    const auto v = env->UserRightValue(zakladka, prawo, 0);
    return v && Trim(*v) == "YES";
}

bool InstalacjaWPortalu()
{
    // Without a current program the answer is false, which hides the e-payment controls and
    // actions.
    TQelProgram* p = TQelProgram::Current();
    return p && p->WPortalu();
}

} // namespace

TfrmFaktury::TfrmFaktury(QWidget* parent) : TfrmFakturyZakupyTemplate(parent)
{
    setObjectName("frmFaktury");
    setWindowTitle(QStringLiteral("Wystawianie faktur"));
    Typ = "F";
    TypZasobu = "U";
    NazwaZasobu = "FAKTURY";
    Fiskal = std::make_unique<QelFiskal>();
    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName("SaveDialog");
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog, true);
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    // The form asks itself before an existing file is replaced.
    SaveDialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    // A name typed without an extension gets this one, so "faktura" is saved as "faktura.xml".
    SaveDialog->setDefaultSuffix(QStringLiteral("xml"));
    SaveDialog->setNameFilter(QStringLiteral("Plik XML (*.xml)"));
    // The NFZ submenu and the right to change the generator's lines.
    FMenuNFZ = PrawoTak("NFZ", "FAKTURY");
    FZmianyFakturNFZ = PrawoTak("NFZ", "ZMIANYFAKTUR");
    // The order of these steps matters. The controls are linked to actions and the buttons take
    // them as default actions, so the actions must exist first. MenuSprzedazy hangs the NFZ
    // submenu on the button that Przyciski creates, so it comes last.
    Akcje();
    AkcjeParagonuIZaliczek();
    Kontrolki();
    Przyciski();
    MenuSprzedazy();
    resize(1350, 640);
}

TfrmFaktury::~TfrmFaktury()
{
    // This form's controls let their datasets go before the template's modules do.
    PowiazDaneSprzedazy(false);
    // A name still held when the form goes means a temporary file to delete; an empty name means
    // there is nothing to remove.
    if (!plikTymczasowy_.empty())
        std::remove(plikTymczasowy_.c_str());
}

TqelForm* TfrmFaktury::FprnFaktury() const { return OknoDrukowaniaFaktur().data(); }

TqelForm* TfrmFaktury::FprnSprzedazZakupy() const { return OknoZestawienSprzedazy().data(); }

// The documents module is used without a test, so code that can run before the module exists must
// check dmDokumentyKsiegowe() first, as ActionListQelTestForm does.
TQelClientDataSet& TfrmFaktury::Naglowek() const { return dmDokumentyKsiegowe()->DokumentyKsiegowe; }

// Lets a caller set header fields whether or not the user has already begun editing: a header in
// edit mode is left as it is, with its pending changes.
void TfrmFaktury::EdycjaNaglowka()
{
    TQelClientDataSet& h = Naglowek();
    if (!Editing(h))
        h.Edit();
}

void TfrmFaktury::Akcje()
{
    // The sales form's actions: those of the template take their states
    // (and captions) anew, the others are made here.
    for (const AkcjaSzablonuFaktur& a : AkcjeFakturySprzedazy()) {
        // An action the template already has is reused, so the controls linked to it stay linked;
        // only a name it does not know gets a new object here.
        TQelCustomAction* akcja = Akcja(a.Nazwa);
        if (!akcja) {
            const std::string nazwa = a.Nazwa;
            // These names need the transaction hooks of TQelDBAction. Comparing rfind(..., 0) with
            // 0 tests for a prefix, so "actZapiszDoXMLNFZ" and "actZapiszDoXMLFaktureNFZ" both
            // match. The static_cast of actZmianaOdbiorcy further down relies on this choice.
            const bool bazodanowa = nazwa == "actZmianaOdbiorcy" || nazwa == "actParagonWycofanie" ||
                                    nazwa == "AkcZaliczki" || nazwa.rfind("actZapiszDoXML", 0) == 0 ||
                                    nazwa == "actWycofanieXML";
            if (bazodanowa)
                akcja = new TQelDBAction(QString::fromUtf8(a.Tekst), ActionList());
            else
                akcja = new TQelAction(QString::fromUtf8(a.Tekst), ActionList());
            akcja->setObjectName(QString::fromUtf8(a.Nazwa));
        }
        // An empty text in the table leaves the caption of a template action unchanged.
        if (*a.Tekst)
            akcja->setText(QString::fromUtf8(a.Tekst));
        akcja->SetActionStates(StanyAkcjiFaktur(a));
        if (a.Sterujaca)
            akcja->SetAlterReadOnly(true);
    }
    // Every name in this list must already be known to Akcja, because the result is used without a
    // test; hence the loop over the table runs first.
    for (const std::string& nazwa : UkryteAkcjeFakturySprzedazy())
        Akcja(nazwa)->SetHidden(true);
    // Without the NFZ right its actions are not offered at all.
    for (const char* nazwa : {"actFakturyNFZ", "actKorektyFakturNFZ", "actZapiszDoXMLNFZ", "actZapiszDoXMLFaktureNFZ",
                              "actZapiszDoXMLFaktureNFZPodpisanaxAdES", "actWycofanieXML"})
        if (!FMenuNFZ)
            Akcja(nazwa)->SetHidden(true);

    // Replaces the action's handler outright, so one set earlier by the template is dropped. An
    // action of another class, such as a TQelDBAction, fails the cast and is left untouched. Where
    // the earlier handler must survive, it is wrapped instead, as for the contractor pick below.
    auto wykonaj = [this](const char* nazwa, std::function<void()> krok) {
        if (auto* a = qobject_cast<TQelAction*>(Akcja(nazwa)))
            a->OnExecute = [krok](TQelAction&) { krok(); };
    };
    wykonaj("actDrukuj", [this] { Drukuj(); });
    wykonaj("actZestawieniaSprzedazy", [this] { ZestawieniaSprzedazy(); });
    wykonaj("actFakturyNFZ", [this] { FakturyNFZ(1); });
    wykonaj("actKorektyFakturNFZ", [this] { FakturyNFZ(2); });
    wykonaj("actUmowaZFirma", [this] { UmowaZFirma(); });
    // The lists and generating actions have no effect.
    for (const char* nazwa : {"actWykazSwiadczen", "actWykazSwiadczenProdukt", "actGenerowanieFaktur",
                              "actGenerowanieFaktInternet"})
        wykonaj(nazwa, [] {});
    // The recipient swap: the question and the look-up before, then as the
    // header save.
    auto* zamiana = static_cast<TQelDBAction*>(Akcja("actZmianaOdbiorcy"));
    // The hook returns nothing, so a refusal is reported by exception. This happens before the
    // transaction, while the database has not yet been touched by this action.
    zamiana->BeforeTransaction = [this](TQelDBAction&) {
        if (!ZamianaOdbiorcy())
            throw SilentAbort();
    };
    // The header save's hook is looked up when the swap runs, not copied now, so a handler given
    // to actDokZapisz later is used too. It receives actDokZapisz itself, as in an ordinary save.
    zamiana->InsideTransaction = [this](TQelDBAction&) {
        if (actDokZapisz->InsideTransaction)
            actDokZapisz->InsideTransaction(*actDokZapisz);
    };
    zamiana->AfterCommit = [this](TQelDBAction&) {
        if (actDokZapisz->AfterCommit)
            actDokZapisz->AfterCommit(*actDokZapisz);
    };
    // Cancelling drops the swapped recipient from the header. The contractor data are attached
    // again afterwards, so that they match the recipient the header has returned to.
    zamiana->AfterRollback = [this](TQelDBAction&) {
        if (Editing(Naglowek()))
            Naglowek().Cancel();
        PodlaczDaneKontrahenta();
    };

    // The contractor pick warns of unsettled prepayments.
    if (auto* wybor = qobject_cast<TQelAction*>(Akcja("actWyborKontrahenta"))) {
        // The old handler is captured by value. A reference to OnExecute would find the new lambda
        // there, which would then call itself.
        auto bazowy = wybor->OnExecute;
        wybor->OnExecute = [this, bazowy](TQelAction& a) {
            if (bazowy)
                bazowy(a);
            OstrzezenieOZaliczkach();
        };
    }
    // The document search: the completeness test of the document left first.
    for (TQelAction* szukanie : {actDokWybor, actDokModalWybor}) {
        auto bazowy = szukanie->OnExecute;
        szukanie->OnExecute = [this, bazowy](TQelAction& a) {
            // The test has to run before the search, while the document being left is still the
            // current one.
            if (dmDokumentyKsiegowe())
                dmDokumentyKsiegowe()->TestPoprawnosciDlaSprzedazy(false);
            if (bazowy)
                bazowy(a);
        };
    }
    AkcjePlikowNFZ();
}

void TfrmFaktury::SaveFormMemory()
{
    TfrmFakturyZakupyTemplate::SaveFormMemory();
    ReleaseForm(OknoDrukowaniaFaktur());
}

void TfrmFaktury::ZamknijPodgladPK()
{
    TfrmFakturyZakupyTemplate::ZamknijPodgladPK();
    ReleaseForm(OknoDrukowaniaFaktur());
}

void TfrmFaktury::UstawStanyModulu()
{
    // The template's part goes first, so the bindings made from pola_ have the last word. That
    // matters for the date control taken over from the template, which must end up on DATA_SPRZ.
    TfrmFakturyZakupyTemplate::UstawStanyModulu();
    PowiazDaneSprzedazy(true);
    std::vector<std::string> rodzaje;
    // The dictionary arrives as text with one price kind a line; blank lines are dropped and the
    // rest trimmed. Without the price list module the combo gets an empty list.
    if (dmCennikiSprzedazy())
        for (std::string l : SplitString(dmCennikiSprzedazy()->SlownikRodzajowCen(), "\n"))
            if (!(l = Trim(l)).empty())
                rodzaje.push_back(l);
    cenyRodzaje_->SetLocalDictionary(rodzaje);
    // E-payments only with the online portal.
    const bool portal = InstalacjaWPortalu();
    ePlatnosc_->setVisible(portal);
    if (portal) {
        // Qt emits customContextMenuRequested only under this policy. The position arrives in the
        // grid's coordinates and is mapped to the screen for the pop-up.
        GridSpecyfikacji()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(GridSpecyfikacji(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) { menuEPlatnosci_->popup(GridSpecyfikacji()->mapToGlobal(p)); });
        SetUserState("EROZLICZENIE", PrawoTak("MEDYCYNA", "EROZLICZANIE"));
    }
    for (const char* nazwa : {"actENowe", "actEPobranie", "actEUsun", "actERozliczenie"})
        Akcja(nazwa)->SetHidden(!portal);
}

void TfrmFaktury::ZmianaRejestru()
{
    TfrmFakturyZakupyTemplate::ZmianaRejestru();
    // The description can be null. The register then counts as having no receipt printer and an
    // empty subkind, which hides the receipt controls, the prepayment panel and the export list.
    const TOpisDefDokksiegowego* d = OpisDefDokksiegowego;
    // 1. The receipt controls only on a register naming a receipt printer,
    // which is opened then.
    const bool paragon = d && !Trim(d->TypParagonu).empty();
    lblParagon_->setVisible(paragon);
    paragon_->setVisible(paragon);
    for (const char* nazwa : {"actDrukParagonu", "actParagonWycofanie", "actZmianaOdbiorcy"})
        Akcja(nazwa)->SetHidden(!paragon);
    // The port and parameters belong to the register, so the printer is opened anew on a change to
    // a register that names one.
    if (paragon && Fiskal)
        Fiskal->Otwarcie(Trim(d->TypParagonu), Trim(d->PortParagonu), d->ParamParagonu);
    // 2. The line classification only when the register's dictionaries
    // give it entries.
    bool klasyfikacja = false;
    // One dictionary with entries is enough to show all three fields: if only KLASYFIKACJA2 has
    // any, KLASYFIKACJA1 and KLASYFIKACJA3 appear with it. This is why the counting loop must
    // finish before the visibility loop starts.
    for (const char* nazwa : {"spcKLASYFIKACJA1", "spcKLASYFIKACJA2", "spcKLASYFIKACJA3"})
        if (auto* c = findChild<TQelDBComboBox*>(nazwa); c && c->count() > 0)
            klasyfikacja = true;
    for (const char* nazwa : {"spcKLASYFIKACJA1", "spcKLASYFIKACJA2", "spcKLASYFIKACJA3"})
        if (auto* c = findChild<TQelDBComboBox*>(nazwa)) {
            c->setVisible(klasyfikacja);
            // The labels are found through their buddy, as no pointers to them are kept here.
            // Labels without text are passed over.
            for (QLabel* l : findChildren<QLabel*>())
                if (l->buddy() == c && !l->text().isEmpty())
                    l->setVisible(klasyfikacja);
        }
    PokazStrone(StronyDokumentu(), ZakladkaJednostki(), true);
    // 3. The prepayment panel on prepayment registers; the deduction
    // elsewhere except on pro formas.
    const std::string podrodzaj = d ? Trim(d->PodRodzaj) : std::string();
    // For "ZAL" the panel shows and the deduction is hidden; for "PRF" both are hidden; for other
    // subkinds only the deduction is offered.
    panelZaliczki_->setVisible(podrodzaj == "ZAL");
    Akcja("AkcZaliczki")->SetHidden(podrodzaj == "ZAL" || podrodzaj == "PRF");
    // 4. The export classification on export registers, the document type
    // elsewhere.
    klasExport_->setVisible(podrodzaj == "EXP");
    lblKlasExport_->setVisible(podrodzaj == "EXP");
    typDokum_->setVisible(podrodzaj != "EXP");
    lblTypDokum_->setVisible(podrodzaj != "EXP");
    // 5. The statements of another register are closed.
    ReleaseForm(OknoZestawienSprzedazy());
}

void TfrmFaktury::WyczyscDane()
{
    // The test needs the document's data, so it comes before the template clears them.
    if (!FBezTestowDlaSprzedazy && dmDokumentyKsiegowe())
        dmDokumentyKsiegowe()->TestPoprawnosciDlaSprzedazy(false);
    TfrmFakturyZakupyTemplate::WyczyscDane();
}

void TfrmFaktury::ZmianaDokumentu(TQelClientDataSet& DataSet)
{
    // WyczyscDane reads this flag. It is raised for the length of this call, so data cleared while
    // moving to another document do not start the completeness test.
    TFlagaNaCzas bezTestow(FBezTestowDlaSprzedazy, true);
    TfrmFakturyZakupyTemplate::ZmianaDokumentu(DataSet);
}

void TfrmFaktury::ActionListQelTestForm()
{
    TfrmFakturyZakupyTemplate::ActionListQelTestForm();
    // State tests can arrive before the form is installed or its modules exist. The template's
    // states are set by then, and the sales states wait for a later test.
    if (!Installed() || !dmDokumentyKsiegowe() || !dmSprzedazZakupy())
        return;
    // The snapshot copies the few values the states depend on, so StanyFakturySprzedazy can work
    // them out without the datasets. Fields are read only when there is a row; otherwise the
    // snapshot's defaults stand.
    MigawkaFakturySprzedazy m;
    TQelClientDataSet& h = Naglowek();
    m.JestDokument = h.Active() && !h.IsEmpty();
    if (m.JestDokument) {
        m.UmowaNfz = FieldInt(h, "UMOWA_NFZ");
        m.WyslanoXml = TrimmedText(h, "WYSLANO_XML");
        m.Paragon = FieldInt(h, "PARAGON");
    }
    m.Zaliczkowy = OpisDefDokksiegowego && Trim(OpisDefDokksiegowego->PodRodzaj) == "ZAL";
    TQelClientDataSet& s = dmSprzedazZakupy()->SpecyfikacjaFaktury;
    m.JestLinia = s.Active() && !s.IsEmpty();
    if (m.JestLinia) {
        m.AutomatLinii = TrimmedText(s, "AUTOMAT");
        m.CennikLinii = FieldInt(s, "CENNIK");
    }
    m.ZmianyFakturNFZ = FZmianyFakturNFZ;
    for (const auto& [stan, wartosc] : StanyFakturySprzedazy(m))
        SetFormState(stan, wartosc);
    // Must follow the loop above, because it reads form states such as JESTNFZ back.
    StanyKontrolekSprzedazy();
}

// ---- the actions

void TfrmFaktury::Drukuj()
{
    TdmDokumentyKsiegowe* dk = dmDokumentyKsiegowe();
    if (!dk || !objFinanse())
        return;
    dk->TestPoprawnosciDlaSprzedazy(true);
    // A printout already on screen is left alone, so a second one is not opened over it.
    if (FprnFaktury() && TqelForm::FormIsVisible(FprnFaktury()))
        return;
    TQelClientDataSet& h = Naglowek();
    const std::int64_t firma = FieldInt(h, "FIRMA");
    // Without the yearly financial data the threshold passed on is zero.
    const Decimal prog = RoczneDaneFinansowe() ? RoczneDaneFinansowe()->SplitPayment() : Decimal(0, 2);
    const FlagiSplitPayment f =
        FlagiSplitFaktury(firma, FieldDecimal(h, "RAZEM"), prog, TrimmedText(h, "FRASPLITPAYMENT"));
    OtwarcieDrukuFaktur o;
    o.Typy = RodzajeWydrukuFaktury(FMenuNFZ);
    o.Faktura = BiezacyDokument();
    o.PokazUwageSplit = f.Kwota;
    o.ZaznaczSplit = f.Split;
    // The split-payment choice is offered for a firm only; an invoice without a firm key, such as
    // a patient's, does not show it.
    o.PokazSplit = firma > 0;
    o.Dokumenty = dk;
    DrukujFaktury(this, *objFinanse(), o);
}

void TfrmFaktury::ZestawieniaSprzedazy()
{
    if (!objFinanse() || DefinicjaDokKsiegowego() <= 0)
        return;
    if (FprnSprzedazZakupy() && TqelForm::FormIsVisible(FprnSprzedazZakupy()))
        return;
    DrukujZestawieniaSprzedazy(this, *objFinanse(), DefinicjaDokKsiegowego(), false);
}

void TfrmFaktury::FakturyNFZ(int rodzaj)
{
    DialogOptions o;
    o.masterForm = this;
    o.paramObject = this;
    // The last argument is the kind: 1 comes from actFakturyNFZ and 2 from actKorektyFakturNFZ.
    o.args = {Arg(Rok()), Arg(Miesiac()), Arg(rodzaj)};
    ExecuteDialogByName("TdlgFakturyNFZ", o, "Faktury NFZ");
    UpdateFormState();
}

void TfrmFaktury::ProduktNFZ()
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.args = {Arg(static_cast<int>(FieldInt(Naglowek(), "ROK_ROZL_NFZ")))};
    // The line is put into edit mode only after a product has been chosen, so a cancelled look-up
    // leaves it as it was.
    if (!ExecuteFormByName("TskProduktyNFZ", FskProduktyNFZ, o, "Produkty NFZ") || !SeekResultDataSet())
        return;
    TQelClientDataSet& wybrany = *SeekResultDataSet();
    TQelClientDataSet& s = dmSprzedazZakupy()->SpecyfikacjaFaktury;
    if (!Editing(s))
        s.Edit();
    s.FieldByName("PRODUKT_UMOWY").SetAsInteger(SeekResultKey());
    s.FieldByName("WYROZNIK_NFZ").SetValue(wybrany.FieldByName("wyroznik").Value());
    // The line's description is overwritten too. Code "A1", mark "2" and name "Porada" give "A1
    // (w. 2): Porada".
    s.FieldByName("OPIS").SetAsString(wybrany.FieldByName("kod_prod").AsString() + " (w. " +
                                      wybrany.FieldByName("wyroznik").AsString() +
                                      "): " + wybrany.FieldByName("nazwa_prod").AsString());
    UpdateFormState();
}

void TfrmFaktury::SwiadczenieNFZ()
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.args = {Arg(static_cast<int>(FieldInt(Naglowek(), "ROK_ROZL_NFZ")))};
    if (!ExecuteFormByName("TskSwiadczeniaNFZ", FskSwiadczeniaNFZ, o, "Świadczenia NFZ"))
        return;
    TQelClientDataSet& s = dmSprzedazZakupy()->SpecyfikacjaFaktury;
    if (!Editing(s))
        s.Edit();
    // Only the key is written. The text in the service field is read from OpisSwiadczenia by
    // StanyKontrolekSprzedazy.
    s.FieldByName("SWIADCZENIE").SetAsInteger(SeekResultKey());
    UpdateFormState();
}

void TfrmFaktury::WyczyscProduktNFZ()
{
    TQelClientDataSet& s = dmSprzedazZakupy()->SpecyfikacjaFaktury;
    if (!Editing(s))
        s.Edit();
    s.FieldByName("PRODUKT_UMOWY").Clear();
    UpdateFormState();
}

void TfrmFaktury::WyczyscSwiadczenieNFZ()
{
    TQelClientDataSet& s = dmSprzedazZakupy()->SpecyfikacjaFaktury;
    if (!Editing(s))
        s.Edit();
    s.FieldByName("SWIADCZENIE").Clear();
    UpdateFormState();
}

void TfrmFaktury::OstrzezenieOZaliczkach()
{
    TQelClientDataSet& h = Naglowek();
    // The warning belongs to a header being edited; a prepayment invoice is itself the prepayment,
    // so it is skipped.
    if (!Editing(h) || (OpisDefDokksiegowego && Trim(OpisDefDokksiegowego->PodRodzaj) == "ZAL"))
        return;
    const std::int64_t firma = FieldInt(h, "FIRMA"), pacjent = FieldInt(h, "PACJENT");
    if (firma <= 0 && pacjent <= 0)
        return;
    if (ZaliczkiKontrahentaFaktury(*dmSystem(), firma, pacjent).Nierozliczone())
        InfoMessage(kUwagaZaliczki);
}

bool TfrmFaktury::ZamianaOdbiorcy()
{
    // Only a No here returns false and stops the save. A recipient type other than "C" or "K"
    // falls through to true with nothing swapped.
    if (!AskYesNo(kPytanieZmianyOdbiorcy))
        return false;
    TQelClientDataSet& h = Naglowek();
    const std::string rodzaj = TrimmedText(h, "TYPDOTYCZY");
    // A cancelled look-up saves the header as it is.
    if (rodzaj == "C") {
        const std::int64_t firma = Szukaj<TskFirmy>(this);
        if (firma > 0) {
            // The person's description is read before the header is changed from "C" to "K", while
            // it still describes the recipient being replaced.
            const std::string osoba = FieldText(h, "OpisOsoby");
            EdycjaNaglowka();
            // The remarks go into the header's DANE text.
            TQelMemoRecordDataSet& memo = dmDokumentyKsiegowe()->DokumentyKsiegoweMemo;
            const std::string uwagi = memo.FieldByName("Uwagi").AsString();
            // The remarks are written back only if the text really changes, so the memo is not put
            // into edit mode for nothing.
            const std::string nowe = UwagiPoZamianieOdbiorcy(uwagi, osoba);
            if (nowe != uwagi) {
                memo.Edit();
                memo.FieldByName("Uwagi").SetAsString(nowe);
                memo.Post();
            }
            h.FieldByName("TYPDOTYCZY").SetAsString("K");
            h.FieldByName("FIRMA").SetAsInteger(firma);
        }
    } else if (rodzaj == "K") {
        // The way back from firm to person sets the type and key only; the remarks are not
        // touched.
        const std::int64_t pacjent = Szukaj<TskPacjenci>(this);
        if (pacjent > 0) {
            EdycjaNaglowka();
            h.FieldByName("TYPDOTYCZY").SetAsString("C");
            h.FieldByName("PACJENT").SetAsInteger(pacjent);
        }
    }
    return true;
}

void TfrmFaktury::UmowaZFirma()
{
    TQelClientDataSet& h = Naglowek();
    const std::int64_t firma = FieldInt(h, "FIRMA");
    // The contract is looked up for the issue date, not for today, with the time of day cut off.
    const TDateTime dzien = DateOf(FieldDate(h, "DATA_WYST"));
    const auto umowa = UmowaFirmyWaznaNaDzien(*dmSystem(), firma, dzien);
    if (!umowa)
        throw Error("Brak umowy z firmą");
    OknoUmowyZFirma(firma, FieldText(h, "OpisFirmy"), dzien, umowa->Klucz, umowa->Wersja, true, true);
}

void ZarejestrujFaktury()
{
    // A second call finds the name taken and does not register the factory again.
    if (!FormFactoryRegistered("TfrmFaktury"))
        RegisterFormFactory("TfrmFaktury", [] { return new TfrmFaktury(); });
    ZarejestrujDrukowanieFaktur();
    ZarejestrujZestawieniaSprzedazy();
    ZarejestrujUmoweZFirma();
}

} // namespace qel
