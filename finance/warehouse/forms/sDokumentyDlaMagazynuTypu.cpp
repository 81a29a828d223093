/*
 * Lets the user pick a warehouse document from a list narrowed by register, warehouse, month and
 * year. The caller passes a warehouse facade as parameter object and, as arguments 0 to 5, the
 * register list, the warehouse list, year, month, register and firm. The first Install wires the
 * controls to the shared FOpenDataObject; every Install then applies the arguments, closes the
 * list if a condition changed and lets OpenData reopen it. The number box searches the loaded rows
 * and does not alter the conditions.
 */
#include "sDokumentyDlaMagazynuTypu.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelText.h"
#include "dDokumentyMagazynowe.h"
#include "oMagazynu.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTableWidget>
#include <QVBoxLayout>

#include <sstream>
#include <vector>

namespace qel {

namespace {

// Splits an argument into entries, accepting both line endings: getline leaves a trailing carriage
// return, which is cut off. Blank lines are skipped.
std::vector<std::string> Linie(const std::string& tekst)
{
    std::vector<std::string> out;
    std::istringstream in(tekst);
    for (std::string linia; std::getline(in, linia);) {
        if (!linia.empty() && linia.back() == '\r')
            linia.pop_back();
        if (!Trim(linia).empty())
            out.push_back(linia);
    }
    return out;
}

// The part before the first "=", trimmed: "PZ=Opis" gives "PZ". A line without "=" is its own key,
// because substr then takes the whole line.
std::string Klucz(const std::string& linia)
{
    return Trim(linia.substr(0, linia.find('=')));
}

} // namespace

TskDokumentyDlaMagazynuTypu::TskDokumentyDlaMagazynuTypu(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skDokumentyDlaMagazynuTypu");
    setWindowTitle(QStringLiteral("Wybór dokumentu"));
    // The base's seek box and grid are hidden, as Numer and grid_ take their places.
    OwnDataGrid = true;
    SeekEdit()->hide();
    Grid()->hide();

    auto* panel = new QWidget(Client());
    panel->setObjectName("pnlWarunki");
    auto* siatka = new QGridLayout(panel);
    siatka->setContentsMargins(0, 0, 0, 0);
    auto pole = [&](TQelComboBox*& combo, const char* nazwa, const char* opis, int wiersz, int kolumna) {
        combo = new TQelComboBox(panel);
        combo->setObjectName(nazwa);
        auto* l = new QLabel(QString::fromUtf8(opis), panel);
        l->setBuddy(combo);
        siatka->addWidget(l, wiersz, kolumna);
        siatka->addWidget(combo, wiersz, kolumna + 1);
    };
    pole(Rejestr, "Rejestr", "Rejestr", 0, 0);
    pole(Magazyny, "Magazyny", "Magazyn", 0, 2);
    pole(OMiesiac, "OMiesiac", "M-c", 1, 0);
    pole(ORok, "ORok", "Rok", 1, 2);
    Numer = new QLineEdit(panel);
    Numer->setObjectName("Numer");
    auto* lNumer = new QLabel(QStringLiteral("&Numer"), panel);
    lNumer->setBuddy(Numer);
    siatka->addWidget(lNumer, 2, 0);
    siatka->addWidget(Numer, 2, 1, 1, 3);
    ClientLayout()->insertWidget(0, panel);
    // The normal text colour is saved before SzukajNumeru can turn it red, so that it can be
    // restored.
    FKolorNumeru = Numer->palette().color(QPalette::Text);
    OMiesiac->SetDictionary("Miesiace");
    ORok->SetDictionary("Lata");

    grid_ = new TQelDBGrid(Client());
    grid_->setObjectName("grDokumenty");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ClientLayout()->insertWidget(1, grid_, 1);

    Numer->installEventFilter(this);
    grid_->installEventFilter(this);
    // textEdited fires on the user's typing, not when the program sets the text.
    connect(Numer, &QLineEdit::textEdited, this, [this] { SzukajNumeru(); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { actPobierz->trigger(); });
    // The guard ignores changes made before the form is installed, when there is no data to open.
    // Errors are shown here so that they do not escape from the control's callback.
    auto ponownie = [this](TQelComboBox&) {
        if (!Installed())
            return;
        try {
            PokazKolumny();
            OpenData(false);
            UpdateFormState();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    };
    for (TQelComboBox* c : {Rejestr, Magazyny, OMiesiac, ORok})
        c->OnChange = ponownie;
    resize(900, 500);
}

// The data set belongs to the facade, so the grid is detached from it before the grid is
// destroyed.
TskDokumentyDlaMagazynuTypu::~TskDokumentyDlaMagazynuTypu() { grid_->SetDataSet(nullptr); }

// Null before the first Install and while ukryjDane_ is set; callers here check for it.
TQelClientDataSet* TskDokumentyDlaMagazynuTypu::DataSet() const
{
    return ukryjDane_ || !FdmDokumentyMagazynowe ? nullptr : &FdmDokumentyMagazynowe->WykazDokumentowMagazynu;
}

void TskDokumentyDlaMagazynuTypu::Install()
{
    if (!Installed()) {
        auto* magazyn = dynamic_cast<TobjMagazynu*>(ParamObject());
        if (!magazyn)
            throw Error("Brak modułu dokumentów magazynowych");
        FdmDokumentyMagazynowe = &magazyn->dmDokumentyMagazynowe();
        grid_->SetDataSet(&FdmDokumentyMagazynowe->WykazDokumentowMagazynu);
        Rejestr->RegisterOpenDataObject("OpisRejestru", "WykazDokumentowMagazynuTyp", nullptr, &FOpenDataObject);
        Magazyny->RegisterOpenDataObject("OpisMagazynu", "WykazDokumentowMagazynuMagazyn", nullptr,
                                         &FOpenDataObject);
        OMiesiac->RegisterOpenDataObject("OpisMiesiaca", "WykazDokumentowMagazynuMiesiac", nullptr,
                                         &FOpenDataObject);
        ORok->RegisterOpenDataObject("OpisRoku", "WykazDokumentowMagazynuRok", nullptr, &FOpenDataObject);
        const std::vector<std::string> typy = Linie(ArgsAsString(0));
        Rejestr->SetLocalDictionary(typy);
        if (!typy.empty())
            Rejestr->SetInit(Klucz(typy.front()));
        const std::vector<std::string> magazyny = Linie(ArgsAsString(1));
        Magazyny->SetLocalDictionary(magazyny);
        // The warehouse has no argument of its own among those applied on every call, so the first
        // entry is chosen here, in both the control and the condition fields.
        if (!magazyny.empty()) {
            Magazyny->SetInit(Klucz(magazyny.front()));
            Magazyny->SetValue(Klucz(magazyny.front()));
            FOpenDataObject.FieldByName("WykazDokumentowMagazynuMagazyn").SetAsString(Klucz(magazyny.front()));
            FOpenDataObject.FieldByName("OpisMagazynu").SetAsString(Magazyny->GetName());
        }
    }

    // Hides the list from the base Install, which would otherwise meet it with conditions not yet
    // updated. The flag must also be cleared on an exception, or DataSet would stay null from then
    // on.
    ukryjDane_ = true;
    try {
        TqelSeekForm::Install();
    } catch (...) {
        ukryjDane_ = false;
        throw;
    }
    ukryjDane_ = false;

    TQelClientDataSet& wykaz = FdmDokumentyMagazynowe->WykazDokumentowMagazynu;
    // Compares before it writes: a changed value closes the list, so that OpenData below loads it
    // anew. Going from month 5 to 6 closes it; the same month leaves the loaded rows in place.
    auto ustaw = [&](TQelComboBox* combo, const std::string& wartosc, const char* klucz, const char* opis) {
        if (Trim(FOpenDataObject.TextOf(klucz)) != Trim(wartosc))
            wykaz.Close();
        combo->SetValue(wartosc);
        FOpenDataObject.FieldByName(klucz).SetAsString(wartosc);
        FOpenDataObject.FieldByName(opis).SetAsString(combo->GetName());
    };
    ustaw(Rejestr, ArgsAsString(4), "WykazDokumentowMagazynuTyp", "OpisRejestru");
    ustaw(ORok, ArgsAsString(2), "WykazDokumentowMagazynuRok", "OpisRoku");
    ustaw(OMiesiac, ArgsAsString(3), "WykazDokumentowMagazynuMiesiac", "OpisMiesiaca");
    const std::int64_t firma = ArgsAsInteger(5);
    if (firma != FOpenDataObject.IntOf("WykazDokumentowMagazynuFirma")) {
        FOpenDataObject.FieldByName("WykazDokumentowMagazynuFirma").SetAsInteger(firma);
        wykaz.Close();
    }
    PokazKolumny();
    OpenData(false);
    UpdateFormState();
}

void TskDokumentyDlaMagazynuTypu::PokazKolumny()
{
    // True when the register code starts with "PZ", ignoring case and outer spaces: "pzk"
    // qualifies, "WZ" does not. The flag goes to the invoice column.
    const bool faktura = UpperCase(Trim(FOpenDataObject.TextOf("WykazDokumentowMagazynuTyp"))).rfind("PZ", 0) == 0;
    grid_->SetColumns({{"OpisDokumentu", "Numer dokumentu"},
                       {"DATA_WYST", "Data"},
                       {"Kwota", "Kwota"},
                       {"OpisDotyczy", "Dotyczy"},
                       {"FAKTURA", "Faktura", 0, faktura}});
}

void TskDokumentyDlaMagazynuTypu::OpenData(bool refresh)
{
    TqelSeekForm::OpenData(refresh);
    if (!FdmDokumentyMagazynowe)
        return;
    TQelClientDataSet& wykaz = FdmDokumentyMagazynowe->WykazDokumentowMagazynu;
    // A refresh of an open list repeats the query with the conditions it was opened with.
    if (refresh && wykaz.Active()) {
        wykaz.Close();
        wykaz.Open();
        return;
    }
    // An open list is left as it is unless a seek is in progress; a closed one is opened with the
    // current conditions.
    if (SeekObject || !SeekText.empty() || !wykaz.Active())
        FdmDokumentyMagazynowe->WykazDokumentowMagazynuOtworz(FOpenDataObject);
}

void TskDokumentyDlaMagazynuTypu::SzukajNumeru()
{
    const std::string tekst = Numer->text().toStdString();
    TQelClientDataSet* wykaz = DataSet();
    // An empty box counts as found, which brings the normal colour back. A number typed while the
    // list is closed counts as not found and turns red.
    bool jest = tekst.empty();
    if (!tekst.empty() && wykaz && wykaz->Active())
        jest = wykaz->Locate("nr_dokum_trim", {Variant(tekst)}, {true, true});
    QPalette p = Numer->palette();
    p.setColor(QPalette::Text, jest ? FKolorNumeru : QColor(Qt::red));
    Numer->setPalette(p);
}

bool TskDokumentyDlaMagazynuTypu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* klawisz = static_cast<QKeyEvent*>(event);
        const int key = klawisz->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the number box moves to the grid if there are rows, and is consumed even
            // when there are none, so it goes no further.
            if (watched == Numer && klawisz->modifiers() == Qt::NoModifier) {
                TQelClientDataSet* wykaz = DataSet();
                if (wykaz && wykaz->Active() && !wykaz->IsEmpty())
                    grid_->setFocus();
                return true;
            }
            // Enter in the grid takes the document, just as a double click does.
            if (watched == grid_) {
                actPobierz->trigger();
                return true;
            }
        }
    }
    return TqelSeekForm::eventFilter(watched, event);
}

} // namespace qel
