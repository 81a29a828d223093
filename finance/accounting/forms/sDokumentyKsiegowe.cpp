/*
 * Lets the user pick one accounting document from a list held in the caller's module, of which
 * this form keeps only a pointer. Install reads the call arguments into the boxes and conditions,
 * and OpenData turns the boxes into conditions and opens the list. A change of register or month
 * passes through Ponownie, which closes the list first because OpenData leaves an open one alone;
 * a change of year refills the registers before that. The number edit only moves within the loaded
 * list, so it is checked again after each such reload.
 */
#include "sDokumentyKsiegowe.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelText.h"
#include "WyborDokumentu.h"
#include "dDokumentyKsiegowe.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace qel {

TskDokumentyKsiegowe::TskDokumentyKsiegowe(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skDokumentyKsiegowe");
    setWindowTitle(QStringLiteral("Wybór dokumentu"));
    // The base form's seek edit and grid are hidden below, and this form supplies its own
    // condition panel and grid in their place.
    OwnDataGrid = true;
    SeekEdit()->hide();
    Grid()->hide();
    warunki_.SetState("SZUKANIE");

    auto* panel = new QWidget(Client());
    panel->setObjectName("pnlWarunki");
    auto* siatka = new QGridLayout(panel);
    siatka->setContentsMargins(0, 0, 0, 0);
    Rejestr = new TQelComboBox(panel);
    Rejestr->setObjectName("Rejestr");
    OMiesiac = new TQelComboBox(panel);
    OMiesiac->setObjectName("OMiesiac");
    ORok = new TQelComboBox(panel);
    ORok->setObjectName("ORok");
    Numer = new QLineEdit(panel);
    Numer->setObjectName("Numer");
    auto etykieta = [panel](const char* tekst, QWidget* pole) {
        auto* l = new QLabel(QString::fromUtf8(tekst), panel);
        l->setBuddy(pole);
        return l;
    };
    siatka->addWidget(etykieta("Rejestr", Rejestr), 0, 0);
    siatka->addWidget(Rejestr, 0, 1, 1, 5);
    siatka->addWidget(etykieta("Rok", ORok), 1, 0);
    siatka->addWidget(ORok, 1, 1);
    siatka->addWidget(etykieta("Miesiąc", OMiesiac), 1, 2);
    siatka->addWidget(OMiesiac, 1, 3);
    siatka->addWidget(etykieta("Numer", Numer), 1, 4);
    siatka->addWidget(Numer, 1, 5);
    siatka->setColumnStretch(5, 1);
    ClientLayout()->insertWidget(0, panel);

    grid_ = new TQelDBGrid(Client());
    grid_->setObjectName("grDokumenty");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ClientLayout()->insertWidget(1, grid_, 1);
    // A title click opens the grid's column dialog (its default).

    Numer->installEventFilter(this);
    grid_->installEventFilter(this);
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { actPobierz->trigger(); });
    connect(Numer, &QLineEdit::textChanged, this, [this] { ZmianaNumeru(); });
    // The registers offered depend on the year, so this box has a handler of its own; the other
    // two only reload the list.
    ORok->OnChange = [this](TQelComboBox&) { ZmianaRoku(); };
    Rejestr->OnChange = [this](TQelComboBox&) { Ponownie(); };
    OMiesiac->OnChange = [this](TQelComboBox&) { Ponownie(); };
    resize(1000, 600);
}

// The list belongs to the caller's module, not to this form, so the grid lets go of it before the
// widgets are destroyed.
TskDokumentyKsiegowe::~TskDokumentyKsiegowe() { grid_->SetDataSet(nullptr); }

TQelClientDataSet* TskDokumentyKsiegowe::DataSet() const { return modul_ ? &modul_->WykazDokumentow : nullptr; }

// Fills the register box for one year and selects the first entry. Without a current program the
// user key is 0 and the user does not count as administrator.
void TskDokumentyKsiegowe::Rejestry(int rok)
{
    TQelProgram* program = TQelProgram::Current();
    WarunkiRejestrowWyboru w;
    w.Podmiot = podmiot_;
    w.Typ = typ_;
    w.Rok = rok;
    w.TylkoZaliczkowe = tylkoZaliczkowe_;
    w.Osoba = program ? program->UserKey() : 0;
    w.Administrator = program && program->IsSysdba();
    const std::vector<std::string> linie = RejestryWyboruDokumentu(w);
    Rejestr->SetLocalDictionary(linie);
    // Lines have the form key=text, so "12=Kasa" gives "12". An empty list gives an empty value,
    // which OpenData answers by closing the document list.
    const std::string pierwszy = linie.empty() ? std::string() : linie.front().substr(0, linie.front().find('='));
    Rejestr->SetInit(pierwszy);
    Rejestr->SetValue(pierwszy);
}

void TskDokumentyKsiegowe::Install()
{
    // The arguments are read once. While Installed() is still false, the change handlers return at
    // once, so values set here start no reload.
    if (!Installed()) {
        auto* obiekt = dynamic_cast<TObiektDokumentowKsiegowych*>(ParamObject());
        if (!obiekt)
            throw Error("Brak modułu dokumentów księgowych");
        modul_ = &obiekt->Modul;
        grid_->SetDataSet(&modul_->WykazDokumentow);
        podmiot_ = ArgsAsInteger(0);
        // Only the first letter of the type counts; an empty argument leaves the type empty.
        typ_ = ArgsAsString(1).substr(0, 1);
        tylkoZaliczkowe_ = ArgsAsBoolean(9);
        ORok->SetDictionary("Lata");
        ORok->SetValue(ArgsAsString(2));
        OMiesiac->SetDictionary(ArgsAsBoolean(5) && typ_ == "P" ? "MiesiaceBoBz" : "Miesiace");
        OMiesiac->SetInit("1");
        OMiesiac->SetValue(ArgsAsString(3));
        Rejestry(ArgsAsInteger(2));
        // Rejestry has just selected the first register. Argument 4 replaces it, except in
        // prepayment mode, where it is used only if no register was found.
        if (!tylkoZaliczkowe_ || Rejestr->GetValue().empty())
            Rejestr->SetValue(ArgsAsString(4));
        std::vector<TQelGridColumn> kolumny;
        // An empty title becomes a single space. The two description columns get a width of 180,
        // the others pass 0.
        for (const KolumnaWyboruDokumentu& k : KolumnyWyboruDokumentu(typ_))
            kolumny.push_back({k.Pole, k.Tytul.empty() ? std::string(" ") : k.Tytul,   // a mark
                               k.Pole == "OpisDokumentu" || k.Pole == "OpisKontrahenta" ? 180 : 0, k.Widoczna});
        grid_->SetColumns(kolumny);
        ORok->setEnabled(!ArgsAsBoolean(6));
        ORok->RegisterOpenDataObject("OpisRoku", "WykazDokumentowKsiegowychRok", nullptr, &warunki_);
        OMiesiac->RegisterOpenDataObject("OpisMiesiaca", "WykazDokumentowKsiegowychMiesiac", nullptr, &warunki_);
        Rejestr->RegisterOpenDataObject("OpisRejestru", "WykazDokumentowKsiegowychDefinicja", nullptr, &warunki_);
        warunki_.FieldByName("WykazDokumentowUwzgledniajMiesiacBO").SetAsBoolean(true);
        warunki_.FieldByName("WykazDokumentowKsiegowychTypDotyczy").SetAsString(ArgsAsString(7));
        warunki_.FieldByName("WykazDokumentowKsiegowychDotyczy").SetAsInteger(ArgsAsInteger(8));
        if (typ_ == "K" || typ_ == "B")
            modul_->WykazDokumentow.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "DEDARERE", true);
    }
    TqelSeekForm::Install();
    // The caller's module may already hold an open list; it is opened here only when it is closed.
    if (!modul_->WykazDokumentow.Active())
        OpenData(false);
    UpdateFormState();
}

// Without a usable register the list is closed, so no rows of an earlier choice stay visible. A
// refresh of an open list repeats it with the conditions it already has and does not read the
// boxes again.
void TskDokumentyKsiegowe::OpenData(bool refresh)
{
    TqelSeekForm::OpenData(refresh);
    if (!modul_)
        return;
    TQelClientDataSet& wykaz = modul_->WykazDokumentow;
    const std::string rejestr = Rejestr->GetValue();
    if (rejestr.empty() || Rejestr->GetIValue() <= 0) {
        wykaz.Close();
        return;
    }
    if (refresh && wykaz.Active()) {
        wykaz.Close();
        wykaz.Open();
        return;
    }
    // The boxes' values, also those set by the program.
    warunki_.FieldByName("WykazDokumentowKsiegowychRok").SetAsInteger(ORok->GetIValue());
    warunki_.FieldByName("WykazDokumentowKsiegowychMiesiac").SetAsInteger(OMiesiac->GetIValue());
    warunki_.FieldByName("WykazDokumentowKsiegowychDefinicja").SetAsInteger(Rejestr->GetIValue());
    // An open list with no seek object and no seek text is left as it is, so a caller that has
    // changed a box must close the list first.
    if (SeekObject || !SeekText.empty() || !wykaz.Active())
        modul_->WykazDokumentowOtworz(warunki_);
}

// Reloads after a changed condition. The close comes first to make OpenData open the list again,
// and the typed number is then looked up in the new rows. Errors are shown here and do not leave
// the handler.
void TskDokumentyKsiegowe::Ponownie()
{
    if (!Installed() || !modul_)
        return;
    try {
        modul_->WykazDokumentow.Close();
        OpenData(false);
        UpdateFormState();
        ZmianaNumeru();
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

void TskDokumentyKsiegowe::ZmianaRoku()
{
    if (!Installed())
        return;
    try {
        // Selects the first register of the new year, so the user's earlier register choice is not
        // carried over.
        Rejestry(ORok->GetIValue());
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
    Ponownie();
}

// Moves the list to the first document whose number starts with the typed text, ignoring case:
// "12" can stop at "125". Empty text counts as found, while text typed over a closed list counts
// as not found and turns red.
void TskDokumentyKsiegowe::ZmianaNumeru()
{
    const std::string tekst = Trim(Numer->text().toStdString());
    bool znaleziony = true;
    if (!tekst.empty() && modul_) {
        TQelClientDataSet& wykaz = modul_->WykazDokumentow;
        TLocateOptions opcje;
        opcje.CaseInsensitive = true;
        opcje.PartialKey = true;
        znaleziony = wykaz.Active() && wykaz.Locate("NR_DOKUM_TRIM", {Variant(tekst)}, opcje);
    }
    numerZnaleziony_ = znaleziony;
    QPalette p = Numer->palette();
    p.setColor(QPalette::Text, znaleziony ? palette().color(QPalette::Text) : QColor(Qt::red));
    Numer->setPalette(p);
}

bool TskDokumentyKsiegowe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (watched == Numer && k->modifiers() == Qt::NoModifier) {
                // Enter moves on to the grid only when there is a row to stand on. The key is
                // consumed either way, so it does not travel further and act on the form.
                if (modul_ && modul_->WykazDokumentow.Active() && !modul_->WykazDokumentow.IsEmpty())
                    grid_->setFocus();
                return true;
            }
            if (watched == grid_) {
                actPobierz->trigger();
                return true;
            }
        }
    }
    return TqelSeekForm::eventFilter(watched, event);
}

} // namespace qel
