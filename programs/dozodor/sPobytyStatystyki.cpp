/*
 * Lets the user pick a hospital patient from a ward list narrowed by ward, range, period, book
 * year and three text searches. The conditions are held in `warunki_`, which the query reads; the
 * ward, year, range and date controls are bound to it, while the text edits are copied in by hand.
 * A changed filter goes through `Otworz`, which closes the list so that the refresh has to query
 * again. A text search goes through `Szukaj` and lasts until its edit loses focus. `Install` hands
 * over the visit object before the list is first opened.
 */
#include "sPobytyStatystyki.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelProg.h"
#include "WykazRuchuOddzialowego.h"
#include "oDaneWizyty.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>

#include <string>
#include <vector>

namespace qel {

namespace {

// The position is the range code kept in RuchOddzialuZakres, so the order matters: 0 has no
// period, while 1 and 2 use the two dates.
constexpr const char* kZakresy[] = {"Bieżący pacjenci", "Przyjęci w okresie", "Wypisani w okresie"};

int BiezacyRok()
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Today(), y, m, d);
    return y;
}

} // namespace

TskPobytyStatystyki::TskPobytyStatystyki(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skPobytyStatystyki");
    setWindowTitle(QStringLiteral("Pacjenci szpitala"));
    SeekEdit()->hide();
    GridColumns = {{"OpisAnulowania", ""},         {"NazwImie", "Pacjent"},     {"PESEL", "PESEL"},
                   {"KsiegaOddzialu", "Księga oddziału"}, {"KsiegaSzpitala", "Księga szpitala"}, {"NAZWA", "Oddział"},
                   {"PRZ_DATA", "Przyjęty"},      {"OpisStanu", ""},           {"WYP_DATA", "Wypisany"},
                   {"Adres", "Adres pacjenta"}};

    // The first call returns the factory, the second makes the list. It is made in the constructor
    // because `DataSet` dereferences it without a test.
    wykaz_ = NowyWykazRuchuOddzialowego()();
    wykaz_->SzukanieOddzialowe(true);

    auto* panel = new QGridLayout;
    int row = 0;
    panel->addWidget(new QLabel(QStringLiteral("Oddział"), Client()), row, 0);
    edOddzial = new TQelButtonedEdit(Client());
    edOddzial->setObjectName("edOddzial");
    edOddzial->SetReadOnly(true);
    edOddzial->RegisterOpenDataObject("OpisOddzialu", "RuchOddzialuZaklad", &warunki_);
    // The menu is built on the first click, not in the constructor, because its entries come from
    // the master form. It is then found by its object name and opened under the edit.
    edOddzial->OnLeftButtonClick = [this](TQelButtonedEdit& edit) {
        RunHandler([&] {
            BudujMenuOddzialow();
            if (QMenu* menu = findChild<QMenu*>("pmOddzialy"))
                menu->popup(edit.mapToGlobal(edit.rect().bottomLeft()));
        });
    };
    edOddzial->OnRightButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WyczyscOddzial(); }); };
    panel->addWidget(edOddzial, row, 1, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("Księga szpitala"), Client()), row, 4);
    edKsiega = new QLineEdit(Client());
    edKsiega->setObjectName("edKsiega");
    panel->addWidget(edKsiega, row, 5);
    panel->addWidget(new QLabel(QStringLiteral("za rok"), Client()), row, 6);
    cbRok = new TQelComboBox(Client());
    cbRok->setObjectName("cbRok");
    cbRok->RegisterOpenDataObject("OpisRoku", "RuchOddzialuRok", nullptr, &warunki_);
    panel->addWidget(cbRok, row, 7);

    ++row;
    rgZakres = new TQelRadioGroup(Client());
    rgZakres->setObjectName("rgZakres");
    rgZakres->SetCaption("Zakres");
    rgZakres->SetItems({kZakresy[0], kZakresy[1], kZakresy[2]});
    rgZakres->SetColumns(3);
    rgZakres->RegisterOpenDataObject("OpisZakresu", "RuchOddzialuZakres", &warunki_);
    panel->addWidget(rgZakres, row, 0, 1, 4);
    lblOd = new QLabel(QStringLiteral("Od"), Client());
    panel->addWidget(lblOd, row, 4);
    edOd = new TQelDate(Client());
    edOd->setObjectName("edOd");
    edOd->RegisterOpenDataObject("RuchOddzialuPoczatek", &warunki_);
    panel->addWidget(edOd, row, 5);
    lblDo = new QLabel(QStringLiteral("do"), Client());
    panel->addWidget(lblDo, row, 6);
    edDo = new TQelDate(Client());
    edDo->setObjectName("edDo");
    edDo->RegisterOpenDataObject("RuchOddzialuKoniec", &warunki_);
    panel->addWidget(edDo, row, 7);

    ++row;
    panel->addWidget(new QLabel(QStringLiteral("Nazwisko i imię"), Client()), row, 0);
    edNazwisko = new QLineEdit(Client());
    edNazwisko->setObjectName("edNazwisko");
    panel->addWidget(edNazwisko, row, 1, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("Pesel"), Client()), row, 4);
    edPesel = new QLineEdit(Client());
    edPesel->setObjectName("edPesel");
    panel->addWidget(edPesel, row, 5);
    // Position 0 puts the filter panel above whatever the base form has already laid out.
    ClientLayout()->insertLayout(0, panel);

    // Defaults: this year, the patients now on a ward, the last week.
    const int rok = BiezacyRok();
    // The years of the hospital books: twenty back and the next one.
    std::vector<std::string> lata;
    // Newest first, both ends included: for 2024 the list runs from 2025 down to 2004, 22 entries.
    for (int r = rok + 1; r >= rok - 20; --r)
        lata.push_back(std::to_string(r));
    cbRok->SetLocalDictionary(lata);
    cbRok->SetInit(std::to_string(rok));
    // The carrier holds the conditions; the bound controls follow it.
    warunki_.FieldByName("RuchOddzialuRok").SetAsInteger(rok);
    warunki_.FieldByName("OpisRoku").SetAsString(std::to_string(rok));
    warunki_.FieldByName("RuchOddzialuZakres").SetAsInteger(0);
    warunki_.FieldByName("OpisZakresu").SetAsString(kZakresy[0]);
    // Set although range 0 hides both dates, so that switching to an admission or discharge range
    // has a period at once.
    warunki_.FieldByName("RuchOddzialuPoczatek").SetAsDateTime(Today() - 7);
    warunki_.FieldByName("RuchOddzialuKoniec").SetAsDateTime(Today());
    for (const char* pole : {"RuchOddzialuKsiega", "RuchOddzialuNazwisko", "RuchOddzialuPesel", "RuchOddzialuZaklad",
                             "OpisOddzialu"})
        warunki_.FieldByName(pole).Clear();

    // A change of range, date or year opens the list anew.
    rgZakres->OnChange = [this](TQelRadioGroup&) { RunHandler([this] { Otworz(); }); };
    // The change handlers are attached after the defaults are written, so filling in the defaults
    // does not run them.
    edOd->OnChange = [this](TQelDate&) { RunHandler([this] { Otworz(); }); };
    edDo->OnChange = [this](TQelDate&) { RunHandler([this] { Otworz(); }); };
    cbRok->OnChange = [this](TQelComboBox&) { RunHandler([this] { Otworz(); }); };

    struct Szukane {
        QLineEdit* edit;
        const char* pole;
    };
    for (const Szukane& s : {Szukane{edKsiega, "RuchOddzialuKsiega"}, Szukane{edNazwisko, "RuchOddzialuNazwisko"},
                             Szukane{edPesel, "RuchOddzialuPesel"}}) {
        // The filter is what lets `eventFilter` see these edits lose focus. The lambda below
        // copies `s`, because the loop's temporary list is gone by the time Enter is pressed.
        s.edit->installEventFilter(this);
        connect(s.edit, &QLineEdit::returnPressed, this,
                [this, s] { RunHandler([this, s] { Szukaj(s.edit, s.pole); }); });
    }
}

TskPobytyStatystyki::~TskPobytyStatystyki() = default;

TQelClientDataSet* TskPobytyStatystyki::DataSet() const
{
    return &wykaz_->Wykaz();
}

void TskPobytyStatystyki::Install()
{
    TqelSeekForm::Install();
    TQelOpenDataObject* param = ParamObject();
    // Gives null when the parameter object is absent or of another type, and that null is passed
    // on, replacing the visit object of an earlier Install.
    auto* wizyta = dynamic_cast<TobjDaneWizyty*>(param);
    wykaz_->UstawObiektWizyty(wizyta);
    // The list is opened anew with the conditions.
    wykaz_->Wykaz().Close();
    RefreshData();
}

void TskPobytyStatystyki::OpenData(bool refresh)
{
    TqelSeekForm::OpenData(refresh);
    // The query runs on a first opening, for a pending search or when the list is closed. A plain
    // refresh of an open list with no search pending leaves the rows as they are.
    if (!refresh || SeekObject || !wykaz_->Wykaz().Active())
        wykaz_->WykazRuchuOddzialowegoOtworz(warunki_);
    // Reset so that the next plain refresh is not taken for another search.
    SeekObject = nullptr;
}

void TskPobytyStatystyki::Otworz()
{
    // Bound controls can report a change before the form is installed; `Install` opens the list
    // itself, so such changes are ignored here.
    if (!Installed())
        return;
    // Without closing, `OpenData` would see an active list on a refresh and skip the query,
    // leaving rows of the old conditions.
    wykaz_->Wykaz().Close();
    RefreshData();
}

void TskPobytyStatystyki::Szukaj(QLineEdit* edit, const char* pole)
{
    // The condition is written before the search starts, because the query reads `warunki_` and
    // not the edit. Text typed without Enter therefore never reaches the query.
    warunki_.FieldByName(pole).SetAsString(edit->text().trimmed().toStdString());
    SeekEnter(edit);
}

std::int64_t TskPobytyStatystyki::WybranyPacjent() const
{
    TQelClientDataSet& ds = wykaz_->Wykaz();
    // 0 means no patient: the list is closed or has no rows.
    return ds.Active() && !ds.IsEmpty() ? ds.FieldByName("pacjent").AsInteger() : 0;
}

void TskPobytyStatystyki::WybierzOddzial(int klucz, const std::string& nazwa)
{
    std::string tekst = nazwa;
    // Menu captions mark the shortcut letter with an ampersand, so "&Chirurgia" becomes
    // "Chirurgia" before it is shown and stored.
    std::erase(tekst, '&');
    edOddzial->SetData(Variant(klucz), tekst);
    warunki_.FieldByName("RuchOddzialuZaklad").SetAsInteger(klucz);
    warunki_.FieldByName("OpisOddzialu").SetAsString(tekst);
    Otworz();
}

void TskPobytyStatystyki::WyczyscOddzial()
{
    edOddzial->ClearDictData();
    // Key and caption are cleared together, as the edit is bound to both; the reopened list is
    // then no longer limited to a ward.
    warunki_.FieldByName("RuchOddzialuZaklad").Clear();
    warunki_.FieldByName("OpisOddzialu").Clear();
    Otworz();
}

void TskPobytyStatystyki::BudujMenuOddzialow()
{
    // Built at most once per form; a second menu would carry the same object name, by which the
    // button finds it.
    if (menuZbudowane_)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName("pmOddzialy");
    // The wards as the main window lists its units of group "O".
    if (auto* prog = qobject_cast<TqelProg*>(FMasterForm.data()))
        prog->UtworzMenuZakladu("O", "", {}, menu, false, [this](int key, const std::string& name) {
            RunHandler([&] { WybierzOddzial(key, name); });
        });
    menuZbudowane_ = true;
}

void TskPobytyStatystyki::ActionListQelTestForm()
{
    TqelSeekForm::ActionListQelTestForm();
    // With range 0 the two dates and their labels are hidden; their values stay in the conditions.
    const bool okres = warunki_.IntOf("RuchOddzialuZakres") != 0;
    // The casts give the braced list one element type, which the loop needs because labels and
    // date edits differ.
    for (QWidget* w : {static_cast<QWidget*>(lblOd), static_cast<QWidget*>(edOd), static_cast<QWidget*>(lblDo),
                       static_cast<QWidget*>(edDo)})
        w->setVisible(okres);
    edOddzial->SetLeftButtonVisible(true);
    // The clearing button appears only while a ward key above 0 is set.
    edOddzial->SetRightButtonVisible(warunki_.IntOf("RuchOddzialuZaklad") > 0);
}

bool TskPobytyStatystyki::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a seek edit empties it: its text was a one-time search.
    if (event->type() == QEvent::FocusOut) {
        struct Pole {
            QObject* edit;
            const char* name;
        };
        for (const Pole& p : {Pole{edKsiega, "RuchOddzialuKsiega"}, Pole{edNazwisko, "RuchOddzialuNazwisko"},
                              Pole{edPesel, "RuchOddzialuPesel"}})
            if (watched == p.edit) {
                static_cast<QLineEdit*>(watched)->clear();
                // The condition goes with the text, but the list is not reopened: the rows found
                // stay on screen when focus moves to the grid, and the next query runs without
                // this text.
                warunki_.FieldByName(p.name).Clear();
            }
    }
    // The event is passed on, not consumed, so the base form still gets to handle the focus
    // change.
    return TqelSeekForm::eventFilter(watched, event);
}

} // namespace qel
