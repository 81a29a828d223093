/*
 * Lets the user pick a product by name, symbol, bar code, group and several check boxes, and keeps
 * the logged-in person's formulary, a list of product keys stored in a memo of that person's
 * rights. Install sets up the module and the conditions, and every later filter change ends in
 * OpenData, which fills FOpenDataObject and reads WykazProduktow again. The formulary lives in
 * FProduktyOsoby. Two values are derived from it, a section in the dataset's custom state and
 * FListaProduktow, and both must be rebuilt whenever it changes. The chosen product goes back to
 * the caller by key through PrzekazProdukt.
 */
#include "sProdukty.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dOsoby.h"
#include "dProduktyMagazynu.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "tmpDokumentyMagazynowe.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

namespace {

const char* const kStanReceptariusza = "Receptariusz.produkty";

// Override cursors form a stack in Qt, so each set needs its restore. The destructor gives it on
// early returns and exceptions too.
struct KursorOczekiwania {
    KursorOczekiwania() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~KursorOczekiwania() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Reads one key per line and keeps the order of first appearance. Lines that are not numbers, keys
// below 1 and repeats are dropped: "12", "0", "7", "12" gives 12 and 7.
std::vector<std::int64_t> KluczeReceptariusza(const std::string& memo)
{
    std::vector<std::int64_t> klucze;
    for (const std::string& linia : SplitString(memo, "\n"))
        if (long long k = 0; TryParseInteger(Trim(linia), k) && k > 0 &&
                             std::find(klucze.begin(), klucze.end(), k) == klucze.end())
            klucze.push_back(k);
    return klucze;
}

namespace {

std::string TekstReceptariusza(const std::vector<std::int64_t>& klucze)
{
    std::vector<std::string> linie;
    for (std::int64_t k : klucze)
        linie.push_back(std::to_string(k));
    return JoinStrings(linie, "\n");
}

} // namespace

// The change is applied to the text handed to the callback, not to a list read earlier, so keys
// added elsewhere meanwhile are kept. With "5" and "9" stored, removing 9 writes "5", while adding
// 9 changes nothing. The stored text is rebuilt from the parsed keys, so lines that are no valid
// key vanish on the way. The result is parsed from the text the module returns.
std::vector<std::int64_t> ZmienReceptariuszOsoby(TdmOsoby& osoby, std::int64_t osoba, std::int64_t produkt,
                                                 bool dopisz)
{
    const std::string memo = osoby.ZmienMemoPrawa(
        osoba, kSekcjaReceptariusza, kKluczReceptariusza, [&](const std::string& teraz) {
            std::vector<std::int64_t> klucze = KluczeReceptariusza(teraz);
            const auto jest = std::find(klucze.begin(), klucze.end(), produkt);
            if (dopisz && jest == klucze.end())
                klucze.push_back(produkt);
            else if (!dopisz && jest != klucze.end())
                klucze.erase(jest);
            return TekstReceptariusza(klucze);
        });
    return KluczeReceptariusza(memo);
}

TskProdukty::TskProdukty(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skProdukty");
    setWindowTitle(QStringLiteral("Wybór produktu"));
    OwnDataGrid = true;
    SeekEdit()->hide();
    Grid()->hide();
    FOpenDataObject.SetState("SZUKANIE");

    auto* panel = new QWidget(Client());
    panel->setObjectName("pnlWarunki");
    auto* siatka = new QGridLayout(panel);
    siatka->setContentsMargins(0, 0, 0, 0);
    Nazwa = new QLineEdit(panel);
    Nazwa->setObjectName("Nazwa");
    Symbol = new QLineEdit(panel);
    Symbol->setObjectName("Symbol");
    KodKreskowy = new QLineEdit(panel);
    KodKreskowy->setObjectName("KodKreskowy");
    Grupa = new TQelComboBox(panel);
    Grupa->setObjectName("Grupa");
    auto etykieta = [panel](const char* tekst, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(tekst), panel);
        l->setBuddy(buddy);
        return l;
    };
    siatka->addWidget(etykieta("w &Nazwie produktu", Nazwa), 0, 0);
    siatka->addWidget(Nazwa, 0, 1);
    siatka->addWidget(etykieta("Symbol", Symbol), 0, 2);
    siatka->addWidget(Symbol, 0, 3);
    siatka->addWidget(etykieta("&Kod kreskowy", KodKreskowy), 1, 0);
    siatka->addWidget(KodKreskowy, 1, 1);
    siatka->addWidget(etykieta("Grupa", Grupa), 1, 2);
    siatka->addWidget(Grupa, 1, 3);
    WReceptariuszu = new QCheckBox(panel);
    WReceptariuszu->setObjectName("WReceptariuszu");
    Niezerowe = new QCheckBox(QStringLiteral("Niezerowe stany"), panel);
    Niezerowe->setObjectName("Niezerowe");
    DlaMaterialu = new QCheckBox(panel);
    DlaMaterialu->setObjectName("DlaMaterialu");
    DlaOsoby = new QCheckBox(panel);
    DlaOsoby->setObjectName("DlaOsoby");
    siatka->addWidget(WReceptariuszu, 2, 0, 1, 2);
    siatka->addWidget(Niezerowe, 2, 2, 1, 2);
    // The doctor's list stands where the group restriction stands.
    siatka->addWidget(DlaMaterialu, 3, 0, 1, 4);
    siatka->addWidget(DlaOsoby, 3, 0, 1, 4);
    ClientLayout()->insertWidget(0, panel);

    grid_ = new TQelDBGrid(Client());
    grid_->setObjectName("grProdukty");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ClientLayout()->insertWidget(1, grid_, 1);

    actRecDopisz = new TQelAction(QStringLiteral("Dołącz do receptariusza"), ActionList());
    actRecDopisz->setObjectName("actRecDopisz");
    // The two formulary actions differ only in the RECEPTARIUSZ state, which ActionListQelTestForm
    // takes from the current row. A product can thus be either added or removed, not both.
    actRecDopisz->SetActionStates("[FORM]\nISDATA\n!RECEPTARIUSZ\nOSOBA");
    actRecDopisz->OnExecute = [this](TQelAction&) { ZmienReceptariusz(true); };
    actRecUsun = new TQelAction(QStringLiteral("Usuń z receptariusza"), ActionList());
    actRecUsun->setObjectName("actRecUsun");
    actRecUsun->SetActionStates("[FORM]\nISDATA\nRECEPTARIUSZ\nOSOBA");
    actRecUsun->OnExecute = [this](TQelAction&) { ZmienReceptariusz(false); };
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (TQelAction* a : {actRecDopisz, actRecUsun}) {
        grid_->addAction(a);
        auto* przycisk = new QPushButton(a->text(), this);
        przycisk->setObjectName(a == actRecDopisz ? "btnRecDopisz" : "btnRecUsun");
        a->LinkControl(przycisk);
        connect(przycisk, &QPushButton::clicked, a, &QAction::trigger);
        // Each button goes in at position 0, so the one for removal, created last, stands before
        // the one for adding.
        ButtonLayout()->insertWidget(0, przycisk);
        przyciskiReceptariusza_.push_back(przycisk);
    }

    actPobierz->OnExecute = [this](TQelAction&) {
        // The opener's handler reads the product the caller's dataset holds.
        if (OnSetResult)
            PrzekazProdukt();
        Pobierz();
    };

    for (QLineEdit* e : {Nazwa, Symbol, KodKreskowy})
        e->installEventFilter(this);
    grid_->installEventFilter(this);
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { actPobierz->trigger(); });
    // The RECEPTARIUSZ state depends on the current row, so the actions have to be tested again at
    // each move.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { UpdateFormState(); });
    for (QCheckBox* c : {WReceptariuszu, Niezerowe, DlaMaterialu})
        connect(c, &QCheckBox::toggled, this, [this] { Ponownie(); });
    // The list comes first, because Ponownie leads to OpenData, which passes FListaProduktow on as
    // it stands.
    connect(DlaOsoby, &QCheckBox::toggled, this, [this] {
        UstawListeProduktow();
        Ponownie();
    });
    Grupa->OnChange = [this](TQelComboBox&) { Ponownie(); };
    resize(1000, 600);
}

// Detaches the grid while the dataset still exists; the module goes before the child widgets do.
TskProdukty::~TskProdukty() { grid_->SetDataSet(nullptr); }

TQelClientDataSet* TskProdukty::DataSet() const
{
    return ukryjDane_ || !FdmProduktyMagazynu ? nullptr : &FdmProduktyMagazynu->WykazProduktow;
}

// Arguments 0 to 3 (type, unit key, unit name, stock view) are read only until the form is
// installed, so one instance serves one type and unit. Arguments 4 to 7 are read at each opening.
void TskProdukty::Install()
{
    TQelClientDataSet* wykaz = FdmProduktyMagazynu ? &FdmProduktyMagazynu->WykazProduktow : nullptr;
    if (!Installed()) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak modułu systemowego");
        FdmProduktyMagazynu = std::make_unique<TdmProduktyMagazynu>(*system, ProgramMagazynContext().Produkty);
        wykaz = &FdmProduktyMagazynu->WykazProduktow;
        grid_->SetDataSet(wykaz);
        FTyp = ArgsAsString(0).substr(0, 1);
        FOpenDataObject.FieldByName("typ").SetAsString(FTyp);
        FdmProduktyMagazynu->SetTypMaterialu(FTyp);
        Grupa->SetDictionary(FTyp == "M" ? "GrupyMaterialow" : "GrupyLeku");
        Grupa->RegisterOpenDataObject("OpisGrupy", "Grupa", nullptr, &FOpenDataObject);
        Grupa->LocalRefresh();
        const std::int64_t zaklad = ArgsAsInteger(1);
        {
            const QSignalBlocker cisza(WReceptariuszu);
            WReceptariuszu->setChecked(false);
        }
        if (zaklad > 0) {
            FOpenDataObject.FieldByName("zaklad").SetAsInteger(zaklad);
            WReceptariuszu->setText(QString::fromStdString("W receptatiuszu dla : " + ArgsAsString(2)));
            WReceptariuszu->setVisible(FTyp == "L");
        } else {
            WReceptariuszu->hide();
        }
        // The stock view needs both a unit and argument 3. It governs the "Opakowania" column, the
        // "Niezerowe stany" box and the condition behind that box.
        FWidokStanow = zaklad > 0 && ArgsAsBoolean(3);
        Niezerowe->setVisible(FWidokStanow);
        if (FWidokStanow)
            wykaz->GetQelDataSetCustomState().WriteAsInteger("CALCULATE", "MAGAZYN", zaklad);
    }

    // Every opening: the doctor's own formulary when a persons module came.
    UstawOsobe();
    // Has to follow UstawOsobe, which sets the person and the column title used here.
    PokazKolumny();

    // Makes DataSet() return null during the base Install. The catch below resets the flag so that
    // a failed opening does not leave the dataset hidden.
    ukryjDane_ = true;
    try {
        TqelSeekForm::Install();
    } catch (...) {
        ukryjDane_ = false;
        throw;
    }
    ukryjDane_ = false;

    // Argument 5 has two meanings: with a positive key in argument 4 it is the caption of the
    // group restriction, otherwise a product name to search for.
    FMaterial = ArgsAsInteger(4);
    FOpenDataObject.FieldByName("indeks").SetAsInteger(FMaterial);
    if (FMaterial <= 0) {
        DlaMaterialu->hide();
        if (const std::string nazwa = ArgsAsString(5); !nazwa.empty()) {
            // The name becomes the search: the list is read again for it.
            Nazwa->setText(QString::fromStdString(nazwa));
            // A closed list also has no current row, so OpenData will not try to return to the
            // product of the last opening.
            wykaz->Close();
        }
    } else {
        DlaMaterialu->setText(QString::fromStdString("Dla grupy : " + ArgsAsString(5)));
        DlaMaterialu->show();
        // Argument 6 can only switch the restriction on; a box already ticked stays ticked when it
        // is false. Signals are blocked because the toggle would read the list at once, before the
        // RecepturaProduktu condition below is set.
        if (ArgsAsBoolean(6) && !DlaMaterialu->isChecked()) {
            const QSignalBlocker cisza(DlaMaterialu);
            DlaMaterialu->setChecked(true);
            wykaz->Close();
        }
    }
    FOpenDataObject.FieldByName("RecepturaProduktu").SetAsInteger(ArgsAsInteger(7));
    // Each opening shows the products as they are now.
    OpenData(true);
    UpdateFormState();
    if (!wykaz->Active() || wykaz->IsEmpty())
        Nazwa->setFocus();
    else
        grid_->setFocus();
}

// Finds out whose formulary applies and loads it. This needs a persons module from the parameter
// object and a logged-in user with a positive key; without either the person is 0 and the
// formulary empty. The module and person are reset first, so nothing carries over from an earlier
// opening with another parameter object.
void TskProdukty::UstawOsobe()
{
    {
        const QSignalBlocker cisza(DlaOsoby);
        DlaOsoby->hide();
    }
    FdmOsoby = nullptr;
    FOsoba = 0;
    if (TQelOpenDataObject* p = ParamObject()) {
        // The finance context names its persons module too: it gives the
        // formulary only in an office unit.
        if (auto* finanse = dynamic_cast<TobjFinanse*>(p)) {
            TQelProgram* program = TQelProgram::Current();
            if (program && program->OrgUnitGroup() == "P")
                FdmOsoby = finanse->dmOsoby;
        } else if (auto* modul = p->GetQelObjectAs<ModulNazwany<TdmOsoby>>("dmOsoby")) {
            FdmOsoby = modul->modul;
        }
    }
    TQelProgram* program = TQelProgram::Current();
    if (FdmOsoby && program && program->UserKey() > 0) {
        FOsoba = program->UserKey();
        // The person has to be selected before the name and rights fields are read from Osoby.
        FdmOsoby->SetKluczOsoby(FOsoba);
        TQelClientDataSet& osoby = FdmOsoby->Osoby;
        const std::string imie = Trim(osoby.FieldByName("IMIE").AsString());
        const std::string nazwisko = Trim(osoby.FieldByName("NAZWISKO").AsString());
        FNazwImie = imie + " " + nazwisko;
        // The column title is shortened to the surname's initial: "Ala" and "Kot" give "Ala K.".
        FTytulKolumny = imie + " " + (nazwisko.empty() ? std::string() : LeftChars(nazwisko, 1)) + ".";
        DlaOsoby->setText(QString::fromStdString(FNazwImie));
        DlaOsoby->show();
        const TQelParamList prawa(osoby.FieldByName("PRAWA").AsString());
        FProduktyOsoby = KluczeReceptariusza(prawa.ReadAsMemo(kSekcjaReceptariusza, kKluczReceptariusza));
    } else {
        FdmOsoby = nullptr;
        FProduktyOsoby.clear();
        // Clears the box silently, as the toggle would otherwise read the list in the middle of
        // Install.
        const QSignalBlocker cisza(DlaOsoby);
        DlaOsoby->setChecked(false);
    }
    ZapiszStanReceptariusza();
    UstawListeProduktow();
}

// With a person the formulary column replaces the symbol column, and the two formulary buttons
// appear. The columns "Nazwa międzynarodowa" and "ZSSOMPL" are for type "L" only.
void TskProdukty::PokazKolumny()
{
    const bool leki = FTyp == "L";
    const bool osoba = FOsoba > 0;
    grid_->SetColumns({{"WReceptariuszuOsoby", osoba ? FTytulKolumny : std::string("Receptariusz"), 0, osoba},
                       {"SYMBOL", "Symbol", 132, !osoba},
                       {"KOD_KRESKOWY", "Kod kreskowy"},
                       {"NAZWA_HANDLOWA", "Nazwa handlowa"},
                       {"NAZWA_MNAR", "Nazwa międzynarodowa", 0, leki},
                       {"OPIS_1", "Opis"},
                       {"StanBiezacyZakladuOpk", "Opakowania", 0, FWidokStanow},
                       {"PRODUCENT", "Producent"},
                       {"OpisGrupy", "Grupa"},
                       {"DO_ZSMOPL", "ZSSOMPL", 0, leki}});
    for (QWidget* przycisk : przyciskiReceptariusza_)
        przycisk->setVisible(osoba);
}

void TskProdukty::ZapiszStanReceptariusza()
{
    TQelParamList& stan = FdmProduktyMagazynu->WykazProduktow.GetQelDataSetCustomState();
    // Deleted before the person is tested, so the keys of an earlier person do not remain when
    // there is none now.
    stan.DelSection(kStanReceptariusza);
    if (FOsoba <= 0)
        return;
    ParamSection& sekcja = stan.GetSection(kStanReceptariusza);
    for (std::int64_t k : FProduktyOsoby)
        sekcja.Add(std::to_string(k));
}

// Turns the formulary into the ListaProduktow condition: keys 4 and 17 become "4, 17". An empty
// text means no restriction, while "0" matches no product, since formulary keys are above 0.
void TskProdukty::UstawListeProduktow()
{
    FListaProduktow.clear();
    if (FOsoba <= 0 || DlaOsoby->isHidden() || !DlaOsoby->isChecked())
        return;
    std::vector<std::string> klucze;
    for (std::int64_t k : FProduktyOsoby)
        klucze.push_back(std::to_string(k));
    // An empty formulary lists nothing rather than every product.
    FListaProduktow = klucze.empty() ? std::string("0") : JoinStrings(klucze, ", ");
}

// Reads the list again after a filter change. The remembered search field and text are dropped,
// but whatever stands in the three edits still counts, because OpenData takes it from them
// directly.
void TskProdukty::Ponownie()
{
    if (!Installed())
        return;
    try {
        SeekObject = nullptr;
        SeekText.clear();
        OpenData(false);
        UpdateFormState();
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

void TskProdukty::OpenData(bool refresh)
{
    TqelSeekForm::OpenData(refresh);
    if (!FdmProduktyMagazynu)
        return;
    FOpenDataObject.FieldByName("Nazwa_produktu").SetAsString(Trim(Nazwa->text().toStdString()));
    FOpenDataObject.FieldByName("Symbol_produktu").SetAsString(Trim(Symbol->text().toStdString()));
    FOpenDataObject.FieldByName("Kod_kreskowy").SetAsString(Trim(KodKreskowy->text().toStdString()));
    // isHidden() reports only the box's own state. isVisible() would also be false while the
    // window is not yet shown, and Install reads the list at that stage.
    FOpenDataObject.FieldByName("WReceptariuszu").SetAsBoolean(!WReceptariuszu->isHidden() &&
                                                               WReceptariuszu->isChecked());
    FOpenDataObject.FieldByName("NiezeroweStany").SetAsBoolean(FWidokStanow && Niezerowe->isChecked());
    FOpenDataObject.FieldByName("DlaIndeksu").SetAsBoolean(!DlaMaterialu->isHidden() && DlaMaterialu->isChecked());
    FOpenDataObject.FieldByName("ListaProduktow").SetAsString(FListaProduktow);
    TQelClientDataSet& wykaz = FdmProduktyMagazynu->WykazProduktow;
    // Taken before the list is read anew, so that the same product can be made current again if it
    // is still listed.
    const std::int64_t biezacy =
        wykaz.Active() && !wykaz.IsEmpty() ? wykaz.FieldByName("KLUCZ").AsInteger() : std::int64_t{0};
    FdmProduktyMagazynu->WykazProduktowOtworz(FOpenDataObject);
    if (biezacy > 0 && wykaz.Active() && !wykaz.IsEmpty())
        wykaz.Locate("KLUCZ", {Variant(biezacy)});
}

// Adds the current product to the person's formulary or removes it. The memo is changed first,
// then both values derived from it, and only then is the list read, so marks and filter match the
// new keys. With the person's box ticked, a removed product drops out of the list.
void TskProdukty::ZmienReceptariusz(bool dopisz)
{
    TQelClientDataSet& wykaz = FdmProduktyMagazynu->WykazProduktow;
    if (!FdmOsoby || FOsoba <= 0 || !wykaz.Active() || wykaz.IsEmpty())
        return;
    const std::int64_t produkt = wykaz.FieldByName("KLUCZ").AsInteger();
    if (produkt <= 0)
        return;
    KursorOczekiwania kursor;
    // Only this memo of the user's own row, read again under its lock: a
    // rights change saved meanwhile stays.
    FProduktyOsoby = ZmienReceptariuszOsoby(*FdmOsoby, FOsoba, produkt, dopisz);
    ZapiszStanReceptariusza();
    UstawListeProduktow();
    OpenData(true);
    UpdateFormState();
}

// Supplies the states that the formulary actions and their buttons depend on. Any non-blank
// WReceptariuszuOsoby in the current row counts as being in the formulary; no dataset or an empty
// one counts as not.
void TskProdukty::ActionListQelTestForm()
{
    TqelSeekForm::ActionListQelTestForm();
    TQelClientDataSet* ds = DataSet();
    bool receptariusz = false;
    if (ds && ds->Active() && !ds->IsEmpty())
        receptariusz = !Trim(ds->FieldByName("WReceptariuszuOsoby").AsString()).empty();
    SetFormState("RECEPTARIUSZ", receptariusz);
    SetFormState("OSOBA", FOsoba > 0);
}

// Does nothing unless the caller's parameter object is a ProduktWyboru. Only the key is taken from
// this list; the caller's dataset is then opened for that key. It may run twice for one choice,
// from actPobierz and from SetResult.
void TskProdukty::PrzekazProdukt()
{
    auto* cel = dynamic_cast<ProduktWyboru*>(ParamObject());
    TQelClientDataSet* ds = DataSet();
    if (!cel || !ds || !ds->Active() || ds->IsEmpty())
        return;
    const std::int64_t klucz = ds->FieldByName("KLUCZ").AsInteger();
    if (klucz <= 0)
        return;
    OtworzProduktWedlugKlucza(cel->Produkt, klucz);
}

void TskProdukty::SetResult()
{
    TqelSeekForm::SetResult();
    PrzekazProdukt();
}

// Searches on Enter, with all the filled fields counting and not just the given one. Errors are
// left to eventFilter, which shows them.
void TskProdukty::Szukaj(QLineEdit* edit)
{
    SeekObject = edit;
    SeekText = edit->text().toStdString();
    OpenData(true);
    UpdateFormState();
    TQelClientDataSet& wykaz = FdmProduktyMagazynu->WykazProduktow;
    if (!wykaz.Active() || wykaz.IsEmpty()) {
        InfoMessage("Brak danych dla : " + SeekText);
        return;
    }
    grid_->setFocus();
    // OpenData may have returned to the product that was current before; a new search starts at
    // the first hit instead.
    grid_->selectRow(0);
}

bool TskProdukty::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            try {
                if (watched == Nazwa || watched == Symbol || watched == KodKreskowy) {
                    // The cast holds because the watched object has just been compared with the
                    // three edits.
                    Szukaj(static_cast<QLineEdit*>(watched));
                    return true;
                }
                if (watched == grid_) {
                    actPobierz->trigger();
                    return true;
                }
            } catch (const std::exception& e) {
                ShowActionError(e);
                return true;
            }
        }
    }
    return TqelSeekForm::eventFilter(watched, event);
}

} // namespace qel
