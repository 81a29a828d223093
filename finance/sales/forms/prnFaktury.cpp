/*
 * Prints sales invoices and mails them as PDF, either the one invoice whose key the caller passes
 * or the invoices of a register picked on the form. The constructor builds the condition page and
 * the reports and ties this class's methods to the report engine's hooks; Install then reads the
 * arguments of the opening. At the start of a report PoczatekFaktury sets the variables and opens
 * the list of invoices, and BiezacaFaktura loads the details of the current list row. Group
 * mailing first collects the invoice keys and then reopens the same list with one key for each
 * PDF. Both paths share warunki_ and the list dataset of dokumenty_, so a key left in warunki_
 * matters to the next run.
 */
#include "prnFaktury.h"

#include "DrukowanieFaktur.h"
#include "QelContentKinds.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelDecimal.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelKwoty.h"
#include "QelParamList.h"
#include "QelPostepOkna.h"
#include "QelProgram.h"
#include "QelRights.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "SMSMail.h"
#include "UkladyFaktur.h"
#include "dDokumentyKsiegowe.h"
#include "dFirmy.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "sFirmy.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace qel {

namespace {

const char* const kUwagaSplit =
    "UWAGA : Kwota brutto faktury przekracza wartośc od której powstaje obowiązek podania adnotacji - mechanizm "
    "podzielonej płatności - na wystawionej fakturze";

// Lines "1=Styczeń" to "12=Grudzień" for the month combo. The key is the plain month number, so
// PrzygotujModuly can select the current month by its number and WarunkiRejestru can read the
// number back; nazwy counts from 0, hence m - 1.
std::vector<std::string> MiesiaceRoku()
{
    static const char* const nazwy[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień", "Maj",      "Czerwiec",
                                        "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
    std::vector<std::string> out;
    for (int m = 1; m <= 12; ++m)
        out.push_back(std::to_string(m) + "=" + nazwy[m - 1]);
    return out;
}

// Seven years as "year=year" lines, from five back to one ahead: for 2024 the list runs from 2019
// to 2025. The constructor fills the combo once, so the range stays as it was when the form was
// created.
std::vector<std::string> LataWokol(int rok)
{
    std::vector<std::string> out;
    for (int r = rok - 5; r <= rok + 1; ++r)
        out.push_back(std::to_string(r) + "=" + std::to_string(r));
    return out;
}

int RokDzis()
{
    int r = 0, m = 0, d = 0;
    DecodeDate(Today(), r, m, d);
    return r;
}

int MiesiacDzis()
{
    int r = 0, m = 0, d = 0;
    DecodeDate(Today(), r, m, d);
    return m;
}

// The validator admits zero to nine digits, so the text typed is empty or a number from 0 to
// 999999999, which fits 32 bits. It is a child of the edit and is freed with it.
QLineEdit* Cyfry(QWidget* parent, const char* nazwa)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nazwa);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
    return e;
}

// Empty text, text without a leading number and a number out of range all give 0. WarunkiRejestru
// relies on this: an empty number field becomes 0, and an unchosen register becomes 0 and is
// refused there. std::stoll stops at the first character that is not a digit, so "12=x" gives 12.
std::int64_t Liczba(const std::string& s)
{
    try {
        return Trim(s).empty() ? 0 : std::stoll(Trim(s));
    } catch (...) {
        return 0;
    }
}

} // namespace

// The order of the steps matters: the connection is tested before a data module is made from it,
// and the modules exist before the reports, because each report takes the address of a dataset
// inside dokumenty_.
TprnFaktury::TprnFaktury(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnFaktury");
    setWindowTitle(QStringLiteral("Drukowanie faktur"));
    DefinitionType = "FAKTURY";
    auto& p = ActionList()->Params();
    p.WriteAsString("INFORMACJA", "KOD", "FKT");
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "RAPORTYFIN");
    p.WriteAsString("USERRIGHTS", "PRAWO", "FAKTURY");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "SEEK");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    KontekstDokumentowKsiegowych k;
    TQelProgram* program = TQelProgram::Current();
    k.DateFormat = program ? program->DisplayDateFormat() : std::string("dd.mm.yyyy");
    // The data modules get a pointer to the running program's parameters. Without a program the
    // pointer keeps its default and dates use dd.mm.yyyy.
    if (program)
        k.Parametry = &program->ProgramParams();
    dokumenty_ = std::make_unique<TdmDokumentyKsiegowe>(*system, k);
    KontekstSprzedazy s;
    s.DateFormat = k.DateFormat;
    s.Parametry = k.Parametry;
    sprzedaz_ = std::make_unique<TdmSprzedazZakupy>(*system, s);
    // The sales module gets a raw pointer to the documents module of this form. dokumenty_ is
    // declared before sprzedaz_ and so is destroyed after it; keep that order of the members.
    sprzedaz_->SetdmDokumentyKsiegowe(dokumenty_.get());
    // Two separate firm modules, because one invoice needs the buyer and the buyer's head unit
    // open at the same time.
    firmy_ = std::make_unique<TdmFirmy>(*system);
    centrala_ = std::make_unique<TdmFirmy>(*system);
    pacjenci_ = std::make_unique<TdmPacjenci>(*system);
    smsMail_ = UtworzSMSMail(system);
    const UstawieniaPowiadomien u = UstawieniaPowiadomien::Czytaj(program ? &program->ProgramVariables() : nullptr);
    smsMail_->Ustaw(u);
    dostepnySMS_ = u.DostepnySMS();
    dostepnyMail_ = u.DostepnyMail();

    tsWarunki_ = new QWidget(this);
    tsWarunki_->setWindowTitle(QStringLiteral("Warunki ogólne"));
    auto* uklad = new QVBoxLayout(tsWarunki_);
    auto* formularz = new QFormLayout();
    auto* wiersz = new QWidget(tsWarunki_);
    auto* wp = new QHBoxLayout(wiersz);
    wp->setContentsMargins(0, 0, 0, 0);
    edPodpisuje = new QLineEdit(wiersz);
    edPodpisuje->setObjectName("Podpisuje");
    edPodpisuje->setReadOnly(true);
    btnPodpisuje = new QToolButton(wiersz);
    btnPodpisuje->setObjectName("btnPodpisuje");
    btnPodpisuje->setText(QStringLiteral("..."));
    btnPodpisuje->setToolTip(QStringLiteral("Wybór osoby"));
    wp->addWidget(edPodpisuje, 1);
    wp->addWidget(btnPodpisuje);
    formularz->addRow(QStringLiteral("Podpisuje"), wiersz);
    cbBanki = new TQelComboBox(tsWarunki_);
    cbBanki->setObjectName("Banki");
    cbBanki->SetDictionary("Banki");
    formularz->addRow(QStringLiteral("Konto bankowe"), cbBanki);
    uklad->addLayout(formularz);

    pnRejestr = new QWidget(tsWarunki_);
    pnRejestr->setObjectName("pnRejestr");
    auto* fr = new QFormLayout(pnRejestr);
    cbRok = new TQelComboBox(pnRejestr);
    cbRok->setObjectName("Rok");
    cbRok->SetLocalDictionary(LataWokol(RokDzis()));
    fr->addRow(QStringLiteral("Rok"), cbRok);
    cbMiesiac = new TQelComboBox(pnRejestr);
    cbMiesiac->setObjectName("Miesiac");
    cbMiesiac->SetLocalDictionary(MiesiaceRoku());
    fr->addRow(QStringLiteral("Miesiąc"), cbMiesiac);
    cbRejestr = new TQelComboBox(pnRejestr);
    cbRejestr->setObjectName("Rejestr");
    fr->addRow(QStringLiteral("Rejestr"), cbRejestr);
    edNrOd = Cyfry(pnRejestr, "Nr_od");
    fr->addRow(QStringLiteral("Numery od"), edNrOd);
    edNrDo = Cyfry(pnRejestr, "Nr_do");
    fr->addRow(QStringLiteral("do"), edNrDo);
    cbAdrMail = new TQelComboBox(pnRejestr);
    cbAdrMail->setObjectName("AdrMail");
    cbAdrMail->SetLocalDictionary({"0=Wszystko", "1=Jest adres", "2=Brak adresu"});
    cbAdrMail->SetValue("0");
    fr->addRow(QStringLiteral("Adres mejlowy"), cbAdrMail);
    uklad->addWidget(pnRejestr);

    lbSplitPayment = new QLabel(QString::fromUtf8(kUwagaSplit), tsWarunki_);
    lbSplitPayment->setObjectName("SplitPayment");
    lbSplitPayment->setWordWrap(true);
    uklad->addWidget(lbSplitPayment);
    cbFraSplitPayment = new QCheckBox(QStringLiteral("Proszę umieścić adnotację o mechanizmie podzielnej płatności"),
                                      tsWarunki_);
    cbFraSplitPayment->setObjectName("FraSplitPayment");
    uklad->addWidget(cbFraSplitPayment);
    uklad->addStretch(1);

    // One report for each entry of RodzajeWydrukuFaktur. They share the condition page and the
    // master dataset and differ in their layout, in the NFZ flag and in which hooks are set.
    for (const RodzajWydrukuFaktury& r : RodzajeWydrukuFaktur()) {
        auto report = std::make_unique<TQelReport>();
        report->ReportType = r.Typ;
        report->Caption = r.Nazwa;
        report->Report = UkladFaktury(r.Typ);
        report->ConditionTab = tsWarunki_;
        report->MainDataSet = &dokumenty_->WykazDokumentow;
        report->StandardVisible = true;
        report->SqlVisible = false;
        report->GroupMail = r.Grupowy;
        // Copied out of r so that the callback, which runs long after this loop, holds its own
        // value.
        const bool nfz = r.Nfz;
        report->OnBegin = [this, nfz](TQelReport&) { PoczatekFaktury(nfz); };
        if (r.PoWydruku)
            report->AfterPrint = [this](TQelReport&) { PoWydruku(); };
        if (r.Grupowy) {
            // KoniecGrupowy has to be asked before each NastepnyGrupowy: the first tells whether
            // an invoice is left and names its file, the second takes the next list entry without
            // testing the index.
            report->OnStartDividePDF = [this](TQelReport&) { StartGrupowy(); };
            report->OnNextDividePDF = [this](TQelReport&) { NastepnyGrupowy(); };
            report->OnEOFDividePDF = [this](TQelReport&, std::string& plik) { return KoniecGrupowy(plik); };
        }
        AddReport(std::move(report));
    }
    Engine().OnBeforeMasterRecord = [this](TQelClientDataSet&) { BiezacaFaktura(); };
    // The handler set earlier is kept and gets every function name that is not served here, so the
    // functions of the base form stay usable in the layouts.
    const auto poprzednia = Engine().OnFunction;
    Engine().OnFunction = [this, poprzednia](const std::string& nazwa,
                                             const std::vector<std::string>& arg) -> std::optional<std::string> {
        if (nazwa == "Slownie" && arg.size() == 1) {
            // Drops the dataset name: "Faktura.RAZEM" becomes "RAZEM". Without a dot find gives
            // npos, npos + 1 wraps to 0 and the whole argument is the field name. Whatever the
            // prefix, the amount is read from the current row of DokumentyKsiegowe.
            const std::string pole = arg[0].substr(arg[0].find('.') + 1);
            std::string tekst;
            KwotaSlownie("zł", tekst, FieldDecimal(dokumenty_->DokumentyKsiegowe, pole));
            return tekst;
        }
        if (nazwa == "MemoAsString" && arg.size() == 3) {
            // The named field holds a whole parameter text with sections and keys; the second and
            // third arguments pick the one value out of it.
            TQelParamList dane(FieldTextIfPresent(dokumenty_->DokumentyKsiegowe, UpperCase(arg[0])));
            return dane.ReadAsString(arg[1], arg[2]);
        }
        return poprzednia ? poprzednia(nazwa, arg) : std::nullopt;
    };
    // Exceptions must not leave a Qt slot. A cancelled action raises SilentAbort and ends without
    // a message, while an Error is shown to the user.
    connect(btnPodpisuje, &QToolButton::clicked, this, [this] {
        try {
            WyborPodpisujacego();
        } catch (const SilentAbort&) {
        } catch (const Error& e) {
            ErrorMessage(e.what());
        }
    });
    // The registers on offer depend on the year, so another year needs a new list.
    cbRok->OnChange = [this](TQelComboBox&) { WypelnijRejestry(); };
}

// The record hook captures this and the engine holds addresses of datasets that are members here.
// The members are destroyed before the base class, so both are taken off the engine first. Files
// still in plikiGrupowe_ come from a mailing that did not reach AfterGroupMail; remove with an
// error code does not throw on a file that is already gone.
TprnFaktury::~TprnFaktury()
{
    Engine().OnBeforeMasterRecord = nullptr;
    Engine().ClearDataSets();
    for (const std::string& plik : plikiGrupowe_) {
        std::error_code ec;
        std::filesystem::remove(plik, ec);
    }
}

// Gives null when the form was opened without a finance context, so callers must test the result.
TobjFinanse* TprnFaktury::Finanse() const
{
    return dynamic_cast<TobjFinanse*>(ParamObject());
}

// Closing the look-up without a choice leaves the earlier signer in place. What the invoice prints
// is the text of edPodpisuje, read by ZmienneRaportu, so the name has to be written there.
void TprnFaktury::WyborPodpisujacego()
{
    FormOptions options;
    options.modal = true;
    options.masterForm = this;
    FormRef<TskOsoby> look;
    if (!ExecuteForm(look, options) || SeekResultKey() <= 0)
        return;
    TdmSystem* system = dmSystem();
    TdmOsoby osoby(*system);
    osoby.SetKluczOsoby(SeekResultKey());
    podpisujacy_ = SeekResultKey();
    // The outer Trim removes the joining space when the surname or the first name is empty.
    edPodpisuje->setText(QString::fromStdString(Trim(TrimmedText(osoby.Osoby, "NAZWISKO") + " " +
                                                     TrimmedText(osoby.Osoby, "IMIE"))));
}

// Offers the registers of the chosen year that the user has a right to and selects the first. The
// list is asked for with entity 0 when there is no finance context, and without a running program
// the rights test refuses each register.
void TprnFaktury::WypelnijRejestry()
{
    TobjFinanse* f = Finanse();
    TQelProgram* program = TQelProgram::Current();
    const std::vector<std::string> linie = RejestryFaktur(
        f ? f->Podmiot() : 0, static_cast<int>(cbRok->GetIValue()), [program](const std::string& prawo) {
            return program && HasUserRight(*program, "FAKTURY", prawo, 0, false, false, "SEEK;EDIT;NEW");
        });
    cbRejestr->SetLocalDictionary(linie);
    if (!linie.empty()) {
        // The key is the part before the equals sign: "17=Sprzedaż" gives "17".
        const std::string pierwszy = linie.front().substr(0, linie.front().find('='));
        cbRejestr->SetInit(pierwszy);
        cbRejestr->SetValue(pierwszy);
    }
}

// Sets the starting values: the logged-in user as signer and, in register mode, the current year
// and month. Install guards it with przygotowany_, so a repeated Install does not overwrite what
// the user has chosen. Registers are filled by a direct call, which does not depend on the year
// combo raising OnChange.
void TprnFaktury::PrzygotujModuly()
{
    TQelProgram* program = TQelProgram::Current();
    if (program) {
        podpisujacy_ = program->UserKey();
        edPodpisuje->setText(QString::fromStdString(program->UserName()));
    }
    if (TrybRejestru()) {
        cbRok->SetValue(std::to_string(RokDzis()));
        cbMiesiac->SetValue(std::to_string(MiesiacDzis()));
        WypelnijRejestry();
    }
}

void TprnFaktury::Install()
{
    // Read before anything else, because TrybRejestru is derived from this key and decides the
    // steps below.
    kluczFaktury_ = ArgsAsInteger(3);
    if (!przygotowany_) {
        PrzygotujModuly();
        przygotowany_ = true;
    }
    // The group mailing is offered in register mode with mail set up; the
    // template shows its action for the reports that allow it.
    for (const auto& r : Reports())
        if (const RodzajWydrukuFaktury* rodzaj = RodzajFaktury(r->ReportType))
            r->GroupMail = rodzaj->Grupowy && dostepnyMail_ && TrybRejestru();
    // The GroupMail flags are set before the base class installs the form, and the visibility of
    // the controls is adjusted after it.
    TqelReportForm::Install();
    // A register holds many invoices, so the note on split payment, which concerns one invoice, is
    // hidden. The box is unticked too, so a tick from an earlier single printout does not stay.
    if (TrybRejestru()) {
        lbSplitPayment->setVisible(false);
        cbFraSplitPayment->setVisible(false);
        cbFraSplitPayment->setChecked(false);
    } else {
        // The module of this form takes over the definition, yearly data and month of the caller's
        // module, so that the key passed is looked up in the same set of documents.
        if (wywolujacy_) {
            dokumenty_->UstawObiektyModulu(wywolujacy_->OpisDefDokksiegowego(), wywolujacy_->RoczneDaneFinansowe());
            dokumenty_->SetMiesiac(wywolujacy_->Miesiac());
        }
        lbSplitPayment->setVisible(ArgsAsBoolean(4));
        cbFraSplitPayment->setVisible(ArgsAsBoolean(6));
        cbFraSplitPayment->setChecked(ArgsAsBoolean(5));
    }
    pnRejestr->setVisible(kluczFaktury_ == 0);
    // Mailing one invoice belongs to single mode and group mailing to register mode, so the two
    // are not offered together.
    if (actMail)
        actMail->setVisible(dostepnyMail_ && !TrybRejestru());
}

// Runs at the start of a report and again for each PDF of a group mailing. The engine gets
// addresses of member datasets, which is why BiezacaFaktura can refill them later without adding
// them again. The names given here are the ones the layouts use.
void TprnFaktury::ZmienneRaportu()
{
    EnsureOwnerFirmFields(OwnerDataSet(),
                          {"NAZWA1", "NAZWA2", "NAZWA3", "ADRES", "ADRTELEFON", "NIP", "REGON", "BANK", "KONTO"});
    Engine().AddDataSet("WykazFaktur", &dokumenty_->WykazDokumentow);
    Engine().AddDataSet("Faktura", &dokumenty_->DokumentyKsiegowe);
    Engine().AddDataSet("FakturaMemo", &dokumenty_->DokumentyKsiegoweMemo);
    Engine().AddDataSet("VAT", &vat_);
    Engine().AddDataSet("SpecyfikacjaFaktury", &sprzedaz_->SpecyfikacjaFaktury);
    Engine().AddDataSet("Osoba", &pacjenci_->Pacjenci);
    Engine().AddDataSet("OsobaMemo", &pacjenci_->PacjenciMemo);
    Engine().AddDataSet("Firma", &firmy_->Firmy);
    Engine().AddDataSet("FirmaMemo", &firmy_->FirmyMemo);
    Engine().AddDataSet("FirmaNaDzien", &firmy_->FirmaNaDzien);
    Engine().AddDataSet("Centrala", &centrala_->Firmy);
    Engine().AddDataSet("CentralaNaDzien", &centrala_->FirmaNaDzien);
    SetReportVariable("Podpisuje", Variant(edPodpisuje->text().toStdString()));
    // In the bank combo the name is the bank and the value is the account number. With nothing
    // chosen both come from the owner firm's own record, or are empty when it has no current row.
    if (!Trim(cbBanki->GetValue()).empty()) {
        SetReportVariable("NazwaBanku", Variant(cbBanki->GetName()));
        SetReportVariable("KontoBankowe", Variant(cbBanki->GetValue()));
    } else {
        TQelClientDataSet& w = OwnerDataSet();
        SetReportVariable("NazwaBanku", Variant(Biezacy(w) ? FieldTextIfPresent(w, "BANK") : std::string()));
        SetReportVariable("KontoBankowe", Variant(Biezacy(w) ? FieldTextIfPresent(w, "KONTO") : std::string()));
    }
}

// Turns the condition page into the conditions of the list query, for printing as well as for
// group mailing. A missing register stops the run with a message before a query is opened.
void TprnFaktury::WarunkiRejestru()
{
    const std::int64_t definicja = Liczba(cbRejestr->GetValue());
    if (definicja <= 0)
        throw Error("Brak rejestru faktur");
    const int rok = static_cast<int>(cbRok->GetIValue());
    TobjFinanse* f = Finanse();
    TRoczneDaneFinansowe* roczne = f ? &f->DaneRoczne(f->Podmiot(), rok) : nullptr;
    dokumenty_->UstawObiektyModulu(definicja, roczne);
    dokumenty_->SetMiesiac(static_cast<int>(cbMiesiac->GetIValue()));
    const RodzajWydrukuFaktury* r = RodzajFaktury(GetReportType());
    // NastepnyGrupowy and the single mode write a key into the same object; it has to be 0 here or
    // the list would be narrowed to one old invoice.
    warunki_.FieldByName("WykazDokumentowKsiegowychKlucz").SetAsInteger(0);
    warunki_.FieldByName("WykazDokumentowKsiegowychRok").SetAsString(std::to_string(rok));
    warunki_.FieldByName("WykazDokumentowKsiegowychMiesiac").SetAsInteger(cbMiesiac->GetIValue());
    warunki_.FieldByName("WykazDokumentowKsiegowychDefinicja").SetAsInteger(definicja);
    warunki_.FieldByName("WykazDokumentowKsiegowychNrPocz").SetAsInteger(Liczba(edNrOd->text().toStdString()));
    warunki_.FieldByName("WykazDokumentowKsiegowychNrKon").SetAsInteger(Liczba(edNrDo->text().toStdString()));
    warunki_.FieldByName("AdrMail").SetAsInteger(Liczba(cbAdrMail->GetValue()));
    // Taken from the kind of the chosen report, so the same register can give a different list for
    // another layout.
    warunki_.FieldByName("WykazDokumentowKsiegowychFirmaOsoba").SetAsInteger(r ? r->FirmaOsoba : 0);
}

// OnBegin of every report. NFZ reports skip the split payment variable and the checks of the
// single invoice; the variables and the list are prepared for them in the same way.
void TprnFaktury::PoczatekFaktury(bool nfz)
{
    ZmienneRaportu();
    if (!nfz)
        // 1 when the note is to be printed (the layouts test "[SplitPayment] = 1").
        SetReportVariable("SplitPayment",
                          Variant(cbFraSplitPayment->isVisible() && cbFraSplitPayment->isChecked() ? 1 : 0));
    if (TrybRejestru()) {
        WarunkiRejestru();
    } else {
        warunki_.FieldByName("WykazDokumentowKsiegowychKlucz").SetAsInteger(kluczFaktury_);
    }
    dokumenty_->WykazDokumentowOtworz(warunki_);
    // A single invoice is checked before it is printed, including whether its firm or person suits
    // the chosen layout. SetKluczDokumentu comes first, because the test takes no key and works on
    // the module's current document.
    if (!TrybRejestru() && !nfz) {
        TQelClientDataSet& w = dokumenty_->WykazDokumentow;
        if (Biezacy(w)) {
            dokumenty_->SetKluczDokumentu(kluczFaktury_);
            dokumenty_->TestPoprawnosciDlaSprzedazy(true);
            if (const RodzajWydrukuFaktury* r = RodzajFaktury(GetReportType()))
                SprawdzOdbiorceFaktury(*r, FieldWhole(w, "FIRMA"), FieldWhole(w, "PACJENT"));
        }
    }
}

// Loads everything that belongs to the current list row: header, lines, VAT sums, firm, head unit
// or person, and the payment texts. It must replace each of these for every row, otherwise an
// invoice would print data of the one before it.
void TprnFaktury::BiezacaFaktura()
{
    TQelClientDataSet& w = dokumenty_->WykazDokumentow;
    const std::int64_t klucz = Biezacy(w) ? FieldWhole(w, "KLUCZ") : 0;
    if (klucz <= 0)
        return;
    dokumenty_->SetKluczDokumentu(klucz);
    TQelClientDataSet& h = dokumenty_->DokumentyKsiegowe;
    sprzedaz_->SpecyfikacjaFakturyOtworz(klucz, false);
    const RodzajWydrukuFaktury* r = RodzajFaktury(GetReportType());
    // The VAT summary is computed from the lines opened just above, so that order must stay. The
    // four report types named here pass true; other types and an unknown report pass false.
    SumyVatFaktury(sprzedaz_->SpecyfikacjaFaktury, vat_, r && (r->Typ == "KFF" || r->Typ == "KFO" ||
                                                                r->Typ == "SWK" || r->Typ == "KPK"));
    const std::int64_t firma = FieldWhole(h, "FIRMA"), pacjent = FieldWhole(h, "PACJENT");
    // Opened even when the invoice has no firm, with -1 as the key, so that the firm of the
    // previous invoice does not remain in the dataset.
    firmy_->FirmyOtworz(firma > 0 ? firma : -1);
    std::int64_t centrala = 0;
    if (firma > 0 && Biezacy(firmy_->Firmy)) {
        // The firm's data are taken as of the issue date, and the head unit comes from that dated
        // record, so a later reprint keeps to the state of that day.
        firmy_->FirmaNaDzienOtworz(FieldDate(h, "DATA_WYST"));
        centrala = Biezacy(firmy_->FirmaNaDzien) ? FieldWhole(firmy_->FirmaNaDzien, "CENTRALA") : 0;
    }
    centrala_->FirmyOtworz(centrala > 0 ? centrala : -1);
    // The firm goes before the person: with firm 12 and person 40 on the document, the person is
    // loaded with -1.
    pacjenci_->SetKluczPacjenta(firma <= 0 && pacjent > 0 ? pacjent : -1);
    const DoZaplatyFaktury d = DoZaplaty(FieldNumber(h, "RAZEM"));
    SetReportVariable("DoZaplaty", Variant(d.Kwota));
    SetReportVariable("OpisDoZaplaty", Variant(d.Opis));
    // The payment type is a code stored in the memo data. Its wording comes from the program's
    // section "TypyPlatnosci"; without a program the code itself serves as the wording.
    const std::string typ = Trim(dokumenty_->DokumentyKsiegoweMemo.Active()
                                     ? FieldTextIfPresent(dokumenty_->DokumentyKsiegoweMemo, "TypPlatnosci")
                                     : std::string());
    TQelProgram* program = TQelProgram::Current();
    const std::string opisTypu = program ? program->ProgramParams().ReadAsString("TypyPlatnosci", typ) : typ;
    // A document without a payment date gives 0, which is passed on as an empty text and not
    // formatted as a date.
    const TDateTime plat = FieldDate(h, "DATA_PLAT");
    SetReportVariable("OpisPlatnosci",
                      Variant(OpisPlatnosciFaktury(typ, opisTypu, plat > 0 ? FormatDateTime("dd-mm-yyyy", plat) : "")));
}

// Records the user in the caller's module, not in the copy this form prints from. The callback
// runs when ZapiszPierwszyDruk reports true, so the caller refreshes its text after a real change.
void TprnFaktury::PoWydruku()
{
    if (TrybRejestru() || !wywolujacy_)
        return;
    TQelProgram* program = TQelProgram::Current();
    if (ZapiszPierwszyDruk(*wywolujacy_, program ? program->UserKey() : 0) && PoZapisieDrukujacego)
        PoZapisieDrukujacego();
}

// Prepares the text once for the whole run. A group run starts a fresh log; a single mail has its
// recipient's address checked first, so the user does not write a message that cannot be sent.
void TprnFaktury::BeforeMail()
{
    if (GroupMailActive()) {
        komMailGrupowy_.clear();
        ZapiszWykaz(NaglowekWykazuMaili(Now()));
        ZapiszWykaz("");
    } else {
        TQelClientDataSet& w = dokumenty_->WykazDokumentow;
        const OdbiorcaFaktury o = CzytajOdbiorceFaktury(Biezacy(w) ? FieldWhole(w, "FIRMA") : 0,
                                                        Biezacy(w) ? FieldWhole(w, "PACJENT") : 0);
        SprawdzAdresOdbiorcy(o);
    }
    // The placeholder stays in the subject the user edits; SendMail passes it to TematMailaFaktury
    // with the description of each invoice, so one subject serves a whole group.
    mailTemat_ = "W załaczeniu faktura <NrFaktury>";
    mailTresc_ = "Mail z systemu S.TARVEL";
    // Refusing the dialog ends the mailing without an error message.
    if (!smsMail_->DaneDoMaila(mailTemat_, mailTresc_))
        throw SilentAbort();
}

// Sends one finished PDF to the recipient of the current list row. In a group run a problem goes
// into the log and the run continues; for a single mail it reaches the user as an error.
void TprnFaktury::SendMail(const std::string& fileName)
{
    TQelClientDataSet& w = dokumenty_->WykazDokumentow;
    const bool grupa = GroupMailActive();
    OdbiorcaFaktury o;
    try {
        o = CzytajOdbiorceFaktury(Biezacy(w) ? FieldWhole(w, "FIRMA") : 0, Biezacy(w) ? FieldWhole(w, "PACJENT") : 0);
    } catch (const Error& e) {
        if (!grupa)
            throw;
        ZapiszWykaz("Błędne dane do wysyłki - " + TrimmedText(w, "OpisKontrahenta"));
        return;
    }
    WydrukDoWysylki d;
    d.Rodzaj = "F";
    TQelProgram* program = TQelProgram::Current();
    d.Zaklad = program ? program->OrgUnitKey() : 0;
    d.Temat = TematMailaFaktury(mailTemat_, Biezacy(w) ? TrimmedText(w, "OpisDokumentu") : std::string());
    d.Tresc = mailTresc_;
    d.Plik = fileName;
    d.Pacjent = o.Klucz;
    d.AdrMail = o.AdrMail;
    if (grupa) {
        // A recipient without a mail address is not handed to the sending.
        if (!o.AdresPoprawny()) {
            ZapiszWykaz("Błędne dane do wysyłki - " + o.Nazwa);
        } else {
            const WynikWysylki wynik = WyslijWydruk(*smsMail_, d, {}, PostepWPaskuStanu(this));
            // The text compared here must match the message of WyslijWydruk letter for letter; any
            // other failure is logged with the error kept by the mail module.
            if (wynik.Wyslano)
                ZapiszWykaz("FAKTURA WYSŁANA - " + o.Nazwa);
            else if (wynik.Komunikat == "Błędne dane do wysyłki")
                ZapiszWykaz("Błędne dane do wysyłki - " + o.Nazwa);
            else
                ZapiszWykaz(smsMail_->BladWysylkiMail() + " - " + o.Nazwa);
        }
        // The PDF is removed as soon as it has been handled. AfterGroupMail goes over the same
        // names again, which is harmless because a missing file raises no exception.
        std::error_code ec;
        std::filesystem::remove(fileName, ec);
        return;
    }
    const WynikWysylki wynik = WyslijWydruk(
        *smsMail_, d,
        [](const std::function<bool()>& wyslij) {
            // Qt stacks override cursors, so each one set needs one restore, also when the sending
            // throws; the exception is then passed on.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                const bool ok = wyslij();
                QApplication::restoreOverrideCursor();
                return ok;
            } catch (...) {
                QApplication::restoreOverrideCursor();
                throw;
            }
        },
        PostepWPaskuStanu(this));
    if (wynik.Wyslano)
        InfoMessage("Faktura wysłana");
    else
        ErrorMessage(wynik.Komunikat);
}

// The keys are copied out of the list first, because each PDF reopens that same dataset with a
// single key and a loop over it would lose its place. AfterGroupMail reads an empty copy as a run
// with nothing to send.
void TprnFaktury::StartGrupowy()
{
    fakturyMailGrupowy_.clear();
    nrMailGrupowy_ = 0;
    PostepWPaskuStanu(this)("Pobieranie wykazu faktur");
    ZmienneRaportu();
    WarunkiRejestru();
    dokumenty_->WykazDokumentowOtworz(warunki_);
    TQelClientDataSet& w = dokumenty_->WykazDokumentow;
    if (w.Active())
        for (w.First(); !w.Eof(); w.Next())
            fakturyMailGrupowy_.emplace_back(FieldWhole(w, "KLUCZ"), TrimmedText(w, "OpisKontrahenta"));
    if (fakturyMailGrupowy_.empty())
        throw Error("Brak danych do wysyłki");
}

// Returns true when no invoice is left. With two invoices the answers are false at index 0, false
// at index 1 and true at index 2. The file name is noted before the PDF is written, so the file is
// cleaned up even if the run breaks off.
bool TprnFaktury::KoniecGrupowy(std::string& plik)
{
    if (nrMailGrupowy_ >= fakturyMailGrupowy_.size())
        return true;
    // The working PDFs go to the private working folder (owner only).
    plik = NowyPlikRoboczy("P");
    plikiGrupowe_.push_back(plik);
    return false;
}

// Changes the key alone; the register, year, month and other conditions set by StartGrupowy stay
// in warunki_. The counter moves last, and processEvents lets the status bar show the recipient
// before the work goes on.
void TprnFaktury::NastepnyGrupowy()
{
    const auto& [klucz, opis] = fakturyMailGrupowy_[nrMailGrupowy_];
    warunki_.FieldByName("WykazDokumentowKsiegowychKlucz").SetAsInteger(klucz);
    PostepWPaskuStanu(this)(opis);
    QCoreApplication::processEvents();
    ZmienneRaportu();
    dokumenty_->WykazDokumentowOtworz(warunki_);
    ++nrMailGrupowy_;
}

// Ends a group run: the key goes back to 0 so that the next register run is not limited to the
// last invoice, the working PDFs are deleted and the log is shown.
void TprnFaktury::AfterGroupMail()
{
    PostepWPaskuStanu(this)("");
    warunki_.FieldByName("WykazDokumentowKsiegowychKlucz").SetAsInteger(0);
    for (const std::string& plik : plikiGrupowe_) {
        std::error_code ec;
        std::filesystem::remove(plik, ec);
    }
    plikiGrupowe_.clear();
    // A run that found nothing to send stops with its message alone.
    if (fakturyMailGrupowy_.empty())
        return;
    std::string tekst;
    for (const std::string& l : komMailGrupowy_)
        tekst += l + "\n";
    ShowInfoOptions o;
    o.caption = "Wykaz wysłanych faktur";
    o.onlyOK = true;
    ShowInfo(tekst, o);
}

FormRef<TqelForm>& OknoDrukowaniaFaktur()
{
    static FormRef<TqelForm> okno;
    return okno;
}

void ZarejestrujDrukowanieFaktur()
{
    if (!FormFactoryRegistered("TprnFaktury"))
        RegisterFormFactory("TprnFaktury", [] { return new TprnFaktury(); });
}

// The form is created here, before ExecuteFormByName, so that the caller's module and callback are
// in place when Install uses them. The positions in args are the ones Install reads: 3 the key, 4
// the warning, 5 the tick, 6 the check box.
void DrukujFaktury(QWidget* master, TobjFinanse& finanse, const OtwarcieDrukuFaktur& otwarcie)
{
    ZarejestrujDrukowanieFaktur();
    FormRef<TqelForm>& okno = OknoDrukowaniaFaktur();
    if (!okno)
        okno = new TprnFaktury();
    if (auto* prn = qobject_cast<TprnFaktury*>(okno.data())) {
        // Written at every opening, also with null, so the form does not keep the module of an
        // earlier caller. The form does not own the module, which must outlive its use here.
        prn->UstawDokumentyWywolujacego(otwarcie.Dokumenty);
        prn->PoZapisieDrukujacego = otwarcie.PoZapisieDrukujacego;
    }
    FormOptions o;
    o.args = {Arg(otwarcie.Typy), Arg(0), Arg(std::string()), Arg(static_cast<int>(otwarcie.Faktura)),
              Arg(otwarcie.PokazUwageSplit), Arg(otwarcie.ZaznaczSplit), Arg(otwarcie.PokazSplit)};
    o.paramObject = &finanse;
    o.masterForm = master;
    o.releaseAfterClose = true;
    ExecuteFormByName("TprnFaktury", okno, o, "Drukowanie faktur");
}

} // namespace qel
