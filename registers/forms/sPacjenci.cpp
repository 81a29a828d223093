/*
 * Lets the user find a patient, or pick a referral from a list the caller supplies. For patients,
 * Install prepares the module, the kinds of search and the columns; each showing of the window
 * then runs Aktywuj, which types the caller's arguments into the panel and searches. OpenData
 * gathers the panel's state into warunki_, which keeps the conditions so that a plain refresh can
 * repeat them. The referral window has no module and works on the caller's dataset.
 */
#include "sPacjenci.h"

#include "QelDBGrid.h"
#include "QelProgram.h"
#include "QelText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace qel {

namespace {

// Gives an empty text when no program is current, so comparisons with a program's name simply
// fail.
std::string ProgramIdUpper()
{
    TQelProgram* program = TQelProgram::Current();
    return program ? UpperCase(program->ProgramId()) : std::string();
}

} // namespace

// --- patients ------------------------------------------------------------------------

TskPacjenci::TskPacjenci(QWidget* parent) : RegisterSeekForm(QStringLiteral("&Nazwisko i imię (+ ulica)"), parent)
{
    setObjectName("skPacjenci");
    setWindowTitle(QStringLiteral("Wybór osoby"));
    // Patients have no group; the activity box lists its two states only.
    cbGrupa->hide();
    for (QLabel* label : Client()->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Grupa"))
            label->hide();
    FillKinds(cbAktywnosc, {"T=Aktywna", "N=Nieaktywna"});
    SelectComboKey(cbAktywnosc, "T");
    cbPacjenciPoradni = new QCheckBox(QStringLiteral("Pacjenci poradni"), Client());
    cbPacjenciPoradni->setObjectName("cbPacjenciPoradni");
    lbNumerPoradni = new QLabel(QStringLiteral("Numer pacjenta w poradni"), Client());
    edNumerPoradni = new QLineEdit(Client());
    edNumerPoradni->setObjectName("edNumerPoradni");
    edNumerPoradni->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edNumerPoradni));
    lbNumerPoradni->setBuddy(edNumerPoradni);
    lbPodpowiedz = new QLabel(QStringLiteral("Wpisz potrzebne wartości do pola szukania i wciśnij ENTER. Znak % "
                                             "zastępuje dowolny ciąg znaków."),
                              Client());
    lbPodpowiedz->setObjectName("lbPodpowiedz");
    Panel()->addWidget(cbPacjenciPoradni);
    Panel()->addWidget(lbNumerPoradni);
    Panel()->addWidget(edNumerPoradni);
    Panel()->addStretch(1);
    ClientLayout()->insertWidget(0, lbPodpowiedz);
    cbPacjenciPoradni->hide();
    connect(cbPacjenciPoradni, &QCheckBox::toggled, this, [this] {
        PokazNumerPoradni();
        Search();
    });
    connect(edNumerPoradni, &QLineEdit::returnPressed, this, [this] { Search(); });
    PokazNumerPoradni();
}

TskPacjenci::~TskPacjenci()
{
    // dm_ is destroyed right after this body and before the base window, so the grid is detached
    // while its dataset still exists.
    OdlaczSiatke();
}

void TskPacjenci::PokazNumerPoradni()
{
    // isHidden() tells whether the box itself was hidden; isVisible() would also be false as long
    // as the window is not on screen, as during Install.
    const bool widac = !cbPacjenciPoradni->isHidden() && cbPacjenciPoradni->isChecked();
    lbNumerPoradni->setVisible(widac);
    edNumerPoradni->setVisible(widac);
}

// Builds the columns from scratch at every Install, because argument 2 may differ from the last
// time. With it set in SPOLDZIELNIA the order is name, PESEL, wPOZ, NUMER, DOWOD, Czlonek,
// address, telephones.
void TskPacjenci::UstawKolumny()
{
    GridColumns = {{"NazwImieZgon", "Nazwisko i imię"}, {"PESEL", "PESEL"}};
    if (ArgsAsBoolean(2))
        GridColumns.push_back({"wPOZ", "w POZ"});
    GridColumns.insert(GridColumns.end(), {{"NUMER", "Numer"}, {"DOWOD", "Dowód"}});
    if (ProgramIdUpper() == "SPOLDZIELNIA")
        GridColumns.push_back({"Czlonek", "Nr członk."});
    GridColumns.insert(GridColumns.end(), {{"Adres", "Adres"}, {"TelefonyZWykazu", "Telefony"}});
}

void TskPacjenci::Install()
{
    if (!Installed()) {
        dm_ = std::make_unique<TdmPacjenci>(LookUpSystem(), ProgramPacjenciContext());
        dm_->Pacjenci.QelDataSetCustomState().WriteAsBoolean("STAN", "SZUKANIE", true);
        warunki_.SetState("SZUKANIE");
        std::vector<std::string> kinds = {"PESEL=PESEL",
                                          "DOWOD=Dowód/paszport",
                                          "NUMER=Numer",
                                          "INNE_DOKUMENTY=Inne dokumenty",
                                          "ADRMIEJSCOWOSC=Miejscowość",
                                          "ADRULICA=Ulica",
                                          "TELEFON=Telefon",
                                          "KLUCZ=Identyfikator systemowy"};
        if (ArgsAsBoolean(2))
            kinds.push_back("DEKLARACJA=Nr deklaracji pacjenta");
        if (ProgramIdUpper() == "SPOLDZIELNIA") {
            kinds.push_back("CZLONEK=Nr członkowski");
            dm_->Pacjenci.QelDataSetCustomState().WriteAsBoolean("STAN", "CZYNSZE", true);
        }
        FillKinds(cbRodzaj, kinds);
        SelectComboKey(cbRodzaj, "PESEL");
    }
    // The clinic's box only for a unit with patients still registered.
    const std::int64_t poradnia = ArgsAsInteger(4);
    // poradnia_ starts at -1, so unit 0 also passes through here once; after that the module is
    // asked again only when the unit changes.
    if (poradnia != poradnia_) {
        const bool sa = dm_->SaPacjenciPoradni(poradnia);
        cbPacjenciPoradni->setVisible(sa);
        // A unit without such patients is stored as 0: unit 5 gives 5 if the module finds
        // patients, else 0.
        warunki_.FieldByName("PoradniaPacjenta").SetValue(Variant(sa ? poradnia : std::int64_t{0}));
        lbPodpowiedz->setFixedHeight(sa ? 40 : 20);
        poradnia_ = poradnia;
        PokazNumerPoradni();
    }
    UstawKolumny();
    PodlaczSiatke();
    SetColumnDialog(true);
    RegisterSeekForm::Install();
}

void TskPacjenci::showEvent(QShowEvent* event)
{
    RegisterSeekForm::showEvent(event);
    Aktywuj();
}

void TskPacjenci::Aktywuj()
{
    // The window can be shown before Install has created the module; there is nothing to search
    // then.
    if (!dm_)
        return;
    TQelParamList& stan = dm_->Pacjenci.QelDataSetCustomState();
    stan.WriteAsBoolean("STAN", "MEDYCZNE", ArgsAsBoolean(2));
    stan.WriteAsBoolean("DODSTAN", "SZUKANIEVOVAREVARED", ArgsAsBoolean(2));
    const std::string pesel = Trim(ArgsAsString(0));
    const std::string numer = Trim(ArgsAsString(1));
    const std::string nazwa = Trim(ArgsAsString(3));
    // While this flag is up, a plain refresh in OpenData returns without reading the list. It is
    // lowered before each Search and also when something throws, so that later refreshes are not
    // blocked.
    activating_ = true;
    try {
        // The PESEL wins when both arguments are given. A number "123" alone selects the kind
        // NUMER and puts 123 into the box; the name box is emptied so that an old name does not
        // narrow the search.
        if (!pesel.empty() || !numer.empty()) {
            edNazwa->clear();
            SelectComboKey(cbRodzaj, pesel.empty() ? "NUMER" : "PESEL");
            edPozostale->setText(Qs(pesel.empty() ? numer : pesel));
            activating_ = false;
            Search();
        } else {
            edNazwa->setFocus();
            if (!nazwa.empty()) {
                edNazwa->setText(Qs(nazwa));
                activating_ = false;
                Search();
            }
        }
    } catch (...) {
        activating_ = false;
        throw;
    }
    activating_ = false;
}

void TskPacjenci::OpenData(bool refresh)
{
    TQelClientDataSet& ds = dm_->Pacjenci;
    // The panel is read again unless this is a refresh of an open list with no open request and no
    // seek text. Text typed but not yet searched for therefore does not slip into a plain refresh.
    if (!refresh || OpenRequest() || !SeekText.empty() || !ds.Active()) {
        warunki_.FieldByName("NazwiskoImie").SetValue(Variant(edNazwa->text().trimmed().toStdString()));
        warunki_.FieldByName("Rodzaj").SetValue(Variant(ComboKey(cbRodzaj)));
        warunki_.FieldByName("Pozostale").SetValue(Variant(edPozostale->text().trimmed().toStdString()));
        warunki_.FieldByName("PacjenciPoradni")
            .SetValue(Variant(!cbPacjenciPoradni->isHidden() && cbPacjenciPoradni->isChecked()));
        warunki_.FieldByName("NumerPoradni").SetValue(Variant(edNumerPoradni->text().trimmed().toStdString()));
        warunki_.FieldByName("Aktywnosc").SetValue(Variant(ComboKey(cbAktywnosc)));
        dm_->PacjenciOtworz(warunki_);
        return;
    }
    if (activating_)
        return;
    // The same conditions read again; the current patient stays current.
    const Variant klucz = ds.IsEmpty() ? Variant() : ds.FieldByName("KLUCZ").Value();
    dm_->PacjenciOtworz(warunki_);
    // An empty list left a null key, and then there is no patient to go back to.
    if (!klucz.IsNull())
        ds.Locate("KLUCZ", {klucz});
}

void TskPacjenci::SetResult()
{
    const std::int64_t klucz = LastSeek().key;
    TQelOpenDataObject* cel = ParamObject();
    if (!cel || klucz <= 0)
        return;
    // A dataset handed over by the caller takes the place of copying the row, hence the return
    // before the base method.
    if (auto* zbior = cel->GetQelObjectAs<ZbiorDlaWyboru>("Pacjenci")) {
        OtworzPacjentaWZbiorze(zbior->DataSet, klucz);
        return;
    }
    RegisterSeekForm::SetResult();
}

// --- referrals -----------------------------------------------------------------------

TskSkierowania::TskSkierowania(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skSkierowania");
    setWindowTitle(QStringLiteral("Wybór skierowania"));
    SeekEdit()->hide();
    GridColumns = {{"Dla_nazwa", "Wizyta w gabinecie"},   {"SKR_DATA", "Data skr"},
                   {"OpisPrzypadku", "Przypadek"},         {"CHOROBA", "ICD-10"},
                   {"SKR_LEK_NI", "Lekarz kierujący"},     {"SKR_LEK_NR", "Nr pr.wyk.zaw."},
                   {"Skr_firma_opis", "Instytucja kierująca"}, {"SKR_JEDN", "Kod NFZ"}};
}

void TskSkierowania::Install()
{
    auto* zbior = ParamObject() ? ParamObject()->GetQelObjectAs<ZbiorDlaWyboru>("Skierowania") : nullptr;
    // The dataset stays the caller's and must outlive its use here. It is set before the base
    // Install so that DataSet() already answers with it, and it is reset to null when this install
    // brings no list.
    dataSet_ = zbior ? &zbior->DataSet : nullptr;
    TqelSeekForm::Install();
}

} // namespace qel
