/*
 * Host window that shows one sales document with its lines and runs the NFZ invoice actions on it.
 * HostFakturyNFZ owns the data: Install creates it for a year and month, the dialogs and look-ups
 * change its data sets, and Pokaz redraws the label and table from them. ActionListQelTestForm
 * turns the state of those data sets into the form states that the actions test. Saving a line or
 * writing an electronic invoice runs in a transaction and ends in a redraw. Table row and current
 * record must stay paired, which WybierzPozycje sees to.
 */
#include "OknoHostaFakturNFZ.h"

#include "FakturaElektronicznaNFZ.h"
#include "HostFakturyNFZ.h"
#include "QelActions.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelRights.h"
#include "QelText.h"
#include "RachunekREF.h"
#include "dSystem.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

namespace qel {

namespace {

// The window is registered under this name and not under its class name, so callers open it by
// asking for "TfrmFaktury".
constexpr const char* kNazwaFormularza = "TfrmFaktury";

// The form states of the invoice form's NFZ actions.
constexpr const char* kStanyFakturNFZ =
    "[FORM]\nJESTDEFINICJA\n!BLOKADAREJESTRU\n!EDIT\n!SEEKING\n!DRUKOWANIEPARAGONU\n!KOPIOWANIE\n[USER]\nNEW\nDODNEW";
// An NFZ line's look-ups: a line of an NFZ document that the user may change.
constexpr const char* kStanyPozycjiNFZ = "[FORM]\nJESTNFZ\nJESTSPECYFIKACJA\n!EDIT\n!BLOKADAFAKTURYNFZ";

// These serve both as the table's headings and as the field names Pokaz reads from each line. The
// order matters: the constructor stretches column 2, which is OPIS, so inserting a name before it
// means changing that index too.
const char* const kKolumny[] = {"LP", "LPORYGINALU", "OPIS", "ILOSC", "CENA", "NETTO", "BRUTTO", "TYPVAT",
                                "PRODUKT_UMOWY", "WYROZNIK_NFZ", "SWIADCZENIE", "AUTOMAT"};

} // namespace

TfrmHostFakturNFZ::TfrmHostFakturNFZ(QWidget* parent) : TqelListForm(parent)
{
    setObjectName("frmHostFakturNFZ");
    setWindowTitle(QStringLiteral("Wystawianie faktur"));
    lblDokument = new QLabel(Client());
    lblDokument->setObjectName("lblDokument");
    ClientLayout()->addWidget(lblDokument);
    Pozycje = new QTableWidget(0, static_cast<int>(std::size(kKolumny)), Client());
    Pozycje->setObjectName("grdSpecyfikacja");
    QStringList naglowki;
    for (const char* k : kKolumny)
        naglowki << QString::fromUtf8(k);
    Pozycje->setHorizontalHeaderLabels(naglowki);
    Pozycje->setSelectionBehavior(QAbstractItemView::SelectRows);
    Pozycje->setSelectionMode(QAbstractItemView::SingleSelection);
    Pozycje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Pozycje->verticalHeader()->hide();
    Pozycje->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    ClientLayout()->addWidget(Pozycje, 1);
    // Selecting a row moves the data set to the matching record, so the look-up actions change the
    // line the user sees selected. Code that moves the selection itself blocks the table's signals
    // to keep this handler from running.
    connect(Pozycje, &QTableWidget::currentCellChanged, this, [this](int wiersz, int, int, int) {
        WybierzPozycje(wiersz);
    });

    auto akcja = [this](const char* tekst, const char* nazwa, const char* stany) {
        auto* a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    actFakturyNFZ = akcja("Utwórz dane faktury NFZ", "actFakturyNFZ", kStanyFakturNFZ);
    actFakturyNFZ->OnExecute = [this](TQelAction&) { FakturyNFZ(1); };
    actKorektyFakturNFZ = akcja("Utwórz dane faktury korygującej NFZ", "actKorektyFakturNFZ", kStanyFakturNFZ);
    actKorektyFakturNFZ->OnExecute = [this](TQelAction&) { FakturyNFZ(2); };
    actProduktUmowy = akcja("Produkt umowy", "actProduktUmowy", kStanyPozycjiNFZ);
    actProduktUmowy->OnExecute = [this](TQelAction&) { ProduktUmowy(); };
    actSwiadczenie = akcja("Świadczenie", "actSwiadczenie", kStanyPozycjiNFZ);
    actSwiadczenie->OnExecute = [this](TQelAction&) { Swiadczenie(); };
    DodajPrzycisk(actFakturyNFZ, "btFakturyNFZ", 0);
    DodajPrzycisk(actKorektyFakturNFZ, "btKorektyFakturNFZ", 1);
    DodajPrzycisk(actProduktUmowy, "btProduktUmowy", 2);
    DodajPrzycisk(actSwiadczenie, "btSwiadczenie", 3);
    resize(900, 420);
}

// The look-up windows are kept in these pointers between openings and are deleted here with the
// host; deleting a null pointer, when a look-up was never opened, does nothing.
TfrmHostFakturNFZ::~TfrmHostFakturNFZ()
{
    delete skProdukty_.data();
    delete skSwiadczenia_.data();
}

void TfrmHostFakturNFZ::Install()
{
    // The host data are created once, so a later opening keeps the document and ignores a new
    // argument. Argument 0 is a date of which the year and month are used; zero or less means
    // today.
    if (!host_) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak modułu systemu");
        int rok = 0, miesiac = 0, dzien = 0;
        const int data = ArgsAsInteger(0);
        DecodeDate(data > 0 ? static_cast<TDateTime>(data) : Today(), rok, miesiac, dzien);
        host_ = std::make_unique<HostFakturyNFZ>(*system, rok, miesiac);
        host_->OdswiezDane();
    }
    // Both invoice actions list NEW and DODNEW among their user states, so these are set before
    // the base Install brings the form up.
    SetUserState("NEW", true);
    SetUserState("DODNEW", true);
    TqelListForm::Install();
}

void TfrmHostFakturNFZ::OpenData(bool)
{
    // The base form may ask for data before Install has created the host; there is nothing to show
    // then.
    if (host_)
        Pokaz();
}

bool TfrmHostFakturNFZ::HasData() const
{
    return host_ && host_->DokumentyKsiegowe().Active() && !host_->DokumentyKsiegowe().IsEmpty();
}

void TfrmHostFakturNFZ::ActionListQelTestForm()
{
    TqelListForm::ActionListQelTestForm();
    if (!host_)
        return;
    TQelClientDataSet& dok = host_->DokumentyKsiegowe();
    TQelClientDataSet& poz = host_->SpecyfikacjaFaktury();
    const bool jestDokument = HasData();
    const bool jestPozycja = poz.Active() && !poz.IsEmpty();
    // An edit or insert in either data set counts, because all four actions require EDIT to be
    // off: a document being edited also holds back the look-ups of its lines.
    const bool edycja = (dok.Active() && (dok.State() == TDataSetState::dsEdit || dok.State() == TDataSetState::dsInsert)) ||
                        (poz.Active() && (poz.State() == TDataSetState::dsEdit || poz.State() == TDataSetState::dsInsert));
    // The host has its one definition and register, never blocked, copying
    // or printing a receipt.
    SetFormState("JESTDEFINICJA", true);
    SetFormState("BLOKADAREJESTRU", false);
    SetFormState("DRUKOWANIEPARAGONU", false);
    SetFormState("KOPIOWANIE", false);
    SetFormState("EDIT", edycja);
    SetFormState("JESTDOKUMENT", jestDokument);
    SetFormState("JESTSPECYFIKACJA", jestPozycja);
    // A document counts as an NFZ one when its contract number is above zero; null and 0 both
    // leave the product and service look-ups disabled.
    SetFormState("JESTNFZ", jestDokument && !dok.FieldByName("UMOWA_NFZ").IsNull() &&
                                dok.FieldByName("UMOWA_NFZ").AsInteger() > 0);
    // A line the NFZ invoice generator made changes only with the user's
    // right to change NFZ invoices.
    bool zmiany = false;
    if (TQelProgram* program = TQelProgram::Current())
        zmiany = HasUserRight(*program, "NFZ", "ZMIANYFAKTUR", 0, false, false, "YES");
    // A line with AUTOMAT "T" is locked for a user without the right and open for one with it; a
    // line with another value there is open for both. The product and service actions require this
    // state to be off.
    SetFormState("BLOKADAFAKTURYNFZ", jestPozycja && Trim(FieldTextIfPresent(poz, "AUTOMAT")) == "T" && !zmiany);
}

// The kind is 1 for an invoice and 2 for a correction, the same values the dialog expects as
// argument 2. The dialog works directly on the host passed as parameter object, so the redraw at
// the end is needed to show what it changed, whichever way it was closed.
void TfrmHostFakturNFZ::FakturyNFZ(int rodzaj)
{
    DialogOptions o;
    o.masterForm = this;
    o.paramObject = host_.get();
    o.args = {Arg(host_->Rok()), Arg(host_->Miesiac()), Arg(rodzaj)};
    // The result is not used: the dialog has refreshed the host's data.
    ExecuteDialogByName("TdlgFakturyNFZ", o, "Faktury NFZ");
    Pokaz();
}

void TfrmHostFakturNFZ::ProduktUmowy()
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    // The look-up opens on the settlement year of the document, not on the current year, so an
    // invoice issued in January for December offers the products of the settled year.
    o.args = {Arg(static_cast<int>(host_->DokumentyKsiegowe().FieldByName("ROK_ROZL_NFZ").AsInteger()))};
    // Leaving before Edit keeps the line untouched when the user cancels or no result data set is
    // available.
    if (!ExecuteFormByName("TskProduktyNFZ", skProdukty_, o, "Produkty NFZ") || !SeekResultDataSet())
        return;
    TQelClientDataSet& wybrany = *SeekResultDataSet();
    TQelClientDataSet& poz = host_->SpecyfikacjaFaktury();
    poz.Edit();
    poz.FieldByName("PRODUKT_UMOWY").SetAsInteger(SeekResultKey());
    poz.FieldByName("WYROZNIK_NFZ").SetValue(wybrany.FieldByName("wyroznik").Value());
    // The description is rebuilt from the chosen product: code "A1", distinguisher "2" and name
    // "Porada" give "A1 (w. 2): Porada". Whatever description the line had before is replaced.
    poz.FieldByName("OPIS").SetAsString(wybrany.FieldByName("kod_prod").AsString() + " (w. " +
                                        wybrany.FieldByName("wyroznik").AsString() +
                                        "): " + wybrany.FieldByName("nazwa_prod").AsString());
    ZapiszPozycje();
}

void TfrmHostFakturNFZ::Swiadczenie()
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.args = {Arg(static_cast<int>(host_->DokumentyKsiegowe().FieldByName("ROK_ROZL_NFZ").AsInteger()))};
    // Unlike the product look-up this one needs nothing but the key, so the result data set is not
    // tested and the line's description stays as it was. The window pointer is passed along so
    // that the look-up, with the year chosen in it, can be used again.
    if (!ExecuteFormByName("TskSwiadczeniaNFZ", skSwiadczenia_, o, "Świadczenia NFZ"))
        return;
    TQelClientDataSet& poz = host_->SpecyfikacjaFaktury();
    poz.Edit();
    poz.FieldByName("SWIADCZENIE").SetAsInteger(SeekResultKey());
    ZapiszPozycje();
}

void TfrmHostFakturNFZ::ZapiszPozycje()
{
    // The position is taken before saving because Pokaz walks through all lines and ends on the
    // first. Record 3 is selected again as row 2.
    const int wiersz = host_->SpecyfikacjaFaktury().RecNo();
    try {
        // The line and the document's total in one transaction.
        dmSystem()->RunTransaction([this] {
            host_->SpecyfikacjaFakturyZapisz();
            host_->DokumentyZapisz();
        });
    } catch (...) {
        // When either save fails, the pending line change is cancelled so that the data set does
        // not stay in edit state, which would disable all four actions. The exception then goes on
        // to the caller.
        host_->SpecyfikacjaFakturyAnuluj();
        throw;
    }
    Pokaz();
    WybierzPozycje(wiersz - 1);
}

void TfrmHostFakturNFZ::ZapiszREF(const std::string& plik)
{
    TQelClientDataSet& dok = host_->DokumentyKsiegowe();
    dmSystem()->RunTransaction([&] {
        // The year is tested first, so a refused document leaves neither a file nor a sent mark:
        // 2011 is refused, 2012 passes.
        if (dok.FieldByName("ROK").AsInteger() < 2012)
            throw Error("Faktury z roku 2011 i wcześniejszych nie są w tej wersji systemu obsługiwane");
        const DataSetField& oryginal = dok.FieldByName("VATORYGKLUCZ");
        // A document that points to an original invoice is a correction and takes the correction
        // writer; null and 0 both mean an ordinary invoice.
        if (!oryginal.IsNull() && oryginal.AsInteger() != 0)
            ZapiszFaktureDoXMLNFZKorekta_2_2(*dmSystem(), *host_, XMLDoc, plik);
        else
            ZapiszFaktureDoXMLNFZ_2_2(*dmSystem(), *host_, XMLDoc, plik);
        // The sent mark is set after the writer has returned, so an exception while writing skips
        // it. Edit is called just when the document is not being edited already.
        if (!Editing(dok))
            dok.Edit();
        dok.FieldByName("WYSLANO_XML").SetAsString("T");
        host_->DokumentyZapisz();
    });
    Pokaz();
}

// Returns the text of the invoice, signed when a signature was asked for. Documents before 2014
// are refused, and the sent mark is set after generating and signing have both succeeded.
std::string TfrmHostFakturNFZ::ZapiszFAKT(const std::string& plik, PodpisFAKT podpis)
{
    TQelClientDataSet& dok = host_->DokumentyKsiegowe();
    std::string tekst;
    dmSystem()->RunTransaction([&] {
        if (dok.FieldByName("ROK").AsInteger() < 2014)
            throw Error("Faktury z roku 2013 i wcześniejszych nie są obsługiwane");
        FakturaElektronicznaNFZ fakt(*dmSystem(), *host_, XMLDoc);
        const DataSetField& oryginal = dok.FieldByName("VATORYGKLUCZ");
        const bool korekta = !oryginal.IsNull() && oryginal.AsInteger() != 0;
        // Without a signature the generator gets the file path itself. Otherwise the path is held
        // back for the signing step, which receives the generated text and the path, so the
        // unsigned text is not what ends up under that name.
        const std::string doPliku = podpis == PodpisFAKT::Brak ? plik : std::string();
        tekst = korekta ? fakt.ZapiszFaktureElektrDoXMLNFZKorekta(doPliku) : fakt.ZapiszFaktureElektrDoXMLNFZ(doPliku);
        if (podpis != PodpisFAKT::Brak)
            tekst = PodpiszFaktureElektrNFZ(tekst, podpis == PodpisFAKT::XAdES, plik);
        if (!Editing(dok))
            dok.Edit();
        dok.FieldByName("WYSLANO_XML").SetAsString("T");
        host_->DokumentyZapisz();
    });
    Pokaz();
    return tekst;
}

void TfrmHostFakturNFZ::WybierzPozycje(int wiersz)
{
    TQelClientDataSet& poz = host_->SpecyfikacjaFaktury();
    // Row -1, which Qt reports when the table has no current cell, and rows past the last record
    // leave the data set where it is.
    if (wiersz >= 0 && wiersz < poz.RecordCount())
        poz.SetRecNo(wiersz + 1);
    if (Pozycje->currentRow() != wiersz && wiersz < Pozycje->rowCount()) {
        // Setting the cell would emit currentCellChanged and call this method again, so signals
        // are blocked while the table catches up with a selection made from code.
        const QSignalBlocker blokada(Pozycje);
        Pozycje->setCurrentCell(wiersz, 0);
    }
    // The states depend on the current line, as with the lock on generated ones, so they are
    // worked out again after each move.
    UpdateFormState();
}

void TfrmHostFakturNFZ::Pokaz()
{
    TQelClientDataSet& dok = host_->DokumentyKsiegowe();
    TQelClientDataSet& poz = host_->SpecyfikacjaFaktury();
    std::string opis;
    if (HasData()) {
        opis = host_->SymbolDokumentuKsiegowego(dok.FieldByName("KLUCZ").AsInteger()) + "  nr " +
               Trim(FieldTextIfPresent(dok, "NR_DOKUM")) + "  umowa " + FieldTextIfPresent(dok, "UMOWA_NFZ") + "  rachunek " +
               FieldTextIfPresent(dok, "SZABLON_RACH_NFZ") + "  razem " + FieldTextIfPresent(dok, "RAZEM");
        if (Trim(FieldTextIfPresent(dok, "VATKOREKTA")) == "T")
            opis += "  korekta " + FieldTextIfPresent(dok, "VATORYGSYMBOL");
    }
    lblDokument->setText(QString::fromStdString(opis));
    // Emptying and filling the table changes its current cell. Without the blocker the handler
    // would call WybierzPozycje in the middle of the loop and move the record the loop is reading.
    const QSignalBlocker blokada(Pozycje);
    Pozycje->setRowCount(0);
    if (poz.Active()) {
        int r = 0;
        for (poz.First(); !poz.Eof(); poz.Next(), ++r) {
            Pozycje->insertRow(r);
            for (int c = 0; c < static_cast<int>(std::size(kKolumny)); ++c)
                Pozycje->setItem(r, c, new QTableWidgetItem(QString::fromStdString(FieldTextIfPresent(poz, kKolumny[c]))));
        }
        // Signals are still blocked when row 0 is selected below, so the data set has to be put on
        // its first record here for the two to agree.
        poz.First();
    }
    if (Pozycje->rowCount() > 0)
        Pozycje->setCurrentCell(0, 0);
    UpdateFormState();
}

void ZarejestrujHostaFakturNFZ()
{
    // A second call finds the name taken and does nothing, so the registration can be repeated;
    // after WyrejestrujHostaFakturNFZ the name can be registered again.
    if (!FormFactoryRegistered(kNazwaFormularza))
        RegisterFormFactory(kNazwaFormularza, [] { return new TfrmHostFakturNFZ(); });
}

void WyrejestrujHostaFakturNFZ() { UnregisterFormFactory(kNazwaFormularza); }

} // namespace qel
