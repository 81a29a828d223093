/*
 * Shows one week of a clinic's duties as a diagram, with filters for unit group, unit, person,
 * kind of work and speciality. Install binds the filters to fields of the shared TobjPrzychodni;
 * the later handlers change a filter or the date and end, where the table must follow, in
 * LoadData, which hands that object to the query and fills the diagram from the result. A click
 * goes through WDDClick to WybierzDyzur, which keeps the chosen duty both here and in the shared
 * object. Install has to come before the filters are used, because several methods dereference the
 * object unchecked.
 */
#include "rGrafikPracyPrzychodni.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelDialogs.h"
#include "QelForms.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelWaitCursor.h"
#include "QelWorkDayDiagram.h"
#include "dGrafiki.h"
#include "oVovarevared.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace qel {

namespace {

QLabel* Etykieta(const char* tekst, QWidget* pole, QWidget* rodzic)
{
    auto* l = new QLabel(QString::fromUtf8(tekst), rodzic);
    l->setBuddy(pole);
    return l;
}

// The size is in pixels, so it does not grow with the screen's DPI and stays in step with row
// heights and offsets that are also given in pixels.
QFont Tahoma(int piksele, bool gruba = false)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(piksele);
    f.setBold(gruba);
    return f;
}

} // namespace

// Builds the controls and wires the events, but loads nothing: FobjPrzychodni is unknown until
// Install. The widgets get this or a child panel as parent, so Qt deletes them with the form.
TrmkGrafikPracyPrzychodni::TrmkGrafikPracyPrzychodni(QWidget* parent) : QWidget(parent)
{
    setObjectName("rmkGrafikPracyPrzychodni");
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);

    auto* gora = new QWidget(this);
    auto* siatka = new QGridLayout(gora);
    siatka->setContentsMargins(2, 2, 2, 2);
    TypyZakladow = new TQelRadioGroup(gora);
    TypyZakladow->setObjectName("TypyZakladow");
    TypyZakladow->SetCaption("Rodzaj dozodoru");
    TypyZakladow->SetColumns(3);
    TypyZakladow->SetItems({"Lek. / Piel.", "Diagnostyka", "Zabiegowe"});
    // Chosen before OnChange is assigned further down, so the group handler, which writes to
    // FobjPrzychodni, cannot run this early.
    TypyZakladow->SetItemIndex(0);
    siatka->addWidget(TypyZakladow, 0, 0, 2, 1);

    ZakladGrafiku = new TQelButtonedEdit(gora);
    ZakladGrafiku->setObjectName("ZakladGrafiku");
    ZakladGrafiku->setReadOnly(true);
    OsobaGrafiku = new TQelButtonedEdit(gora);
    OsobaGrafiku->setObjectName("OsobaGrafiku");
    OsobaGrafiku->setReadOnly(true);
    RodzajPracy = new TQelComboBox(gora);
    RodzajPracy->setObjectName("RodzajPracy");
    Specjalnosci = new TQelComboBox(gora);
    Specjalnosci->setObjectName("Specjalnosci");
    Odswiez = new QPushButton(QString::fromUtf8("Odśwież"), gora);
    Odswiez->setObjectName("Odswiez");
    siatka->addWidget(Etykieta("Jednostka", ZakladGrafiku, gora), 0, 1);
    siatka->addWidget(ZakladGrafiku, 0, 2);
    siatka->addWidget(Etykieta("Osoba", OsobaGrafiku, gora), 0, 3);
    siatka->addWidget(OsobaGrafiku, 0, 4);
    siatka->addWidget(Odswiez, 0, 5);
    siatka->addWidget(Etykieta("Rodzaj pracy", RodzajPracy, gora), 1, 1);
    siatka->addWidget(RodzajPracy, 1, 2);
    siatka->addWidget(Etykieta("Specjalność", Specjalnosci, gora), 1, 3);
    siatka->addWidget(Specjalnosci, 1, 4);
    siatka->setColumnStretch(2, 1);
    siatka->setColumnStretch(4, 1);
    uklad->addWidget(gora);

    auto* tydzien = new QWidget(this);
    auto* lt = new QHBoxLayout(tydzien);
    lt->setContentsMargins(2, 0, 2, 0);
    btnLewo = new QPushButton(QString::fromUtf8("< tydzień"), tydzien);
    btnLewo->setObjectName("btnLewo");
    DataGrafiku = new TQelDate(tydzien);
    DataGrafiku->setObjectName("DataGrafiku");
    pnlTydzien = new QLabel(tydzien);
    pnlTydzien->setObjectName("pnlTydzien");
    pnlTydzien->setAlignment(Qt::AlignCenter);
    QFont pogrubiona = pnlTydzien->font();
    pogrubiona.setBold(true);
    pnlTydzien->setFont(pogrubiona);
    btnPrawo = new QPushButton(QString::fromUtf8("tydzień >"), tydzien);
    btnPrawo->setObjectName("btnPrawo");
    lt->addWidget(btnLewo);
    lt->addWidget(Etykieta("Dzień", DataGrafiku, tydzien));
    lt->addWidget(DataGrafiku);
    lt->addWidget(pnlTydzien, 1);
    lt->addWidget(btnPrawo);
    uklad->addWidget(tydzien);

    WDD_ = new TQelWorkDayDiagram(this);
    WDD_->setObjectName("WDD");
    WDD_->SetDefaultColWidth(172);
    WDD_->SetDefaultRowHeight(74);
    WDD_->FillDuty = true;
    WDD_->FillCircle = false;
    // A full day, 24 * 60 = 1440 minutes from midnight, stands until LoadData narrows the window
    // to what the loaded week returns.
    WDD_->Data().StartMinuteOfDay = 0;
    WDD_->Data().MinutesPerDay = 1440;
    WDD_->Data().MinDataHeight = 13;
    WDD_->Data().StartOfWeek = 1;
    WDD_->Data().OverDrawingEnabled = false;
    WDD_->WorkDayDiagramDateDisplay = TWorkDayDiagramDateDisplay::wddAll;
    WDD_->DayNameFont = Tahoma(13);
    WDD_->ColumnNameFont = Tahoma(11);
    WDD_->TimeDesriptionFont = Tahoma(9);
    WDD_->DataFont = Tahoma(11, true);
    WDD_->SetRowHeight(6, 26);
    WDD_->SetRowHeight(7, 27);
    // Writes Zlecenia at the right edge of a duty's rectangle; duties of another type are left
    // without it.
    WDD_->OnDutyDataDraw = [](QPainter& p, TDutyData& d, int, int, const QRect& r) {
        const auto* dyzur = dynamic_cast<const TDyzurLekPiel*>(&d);
        if (!dyzur)
            return;
        const QString tekst = QString::fromStdString(dyzur->Zlecenia);
        // QRect::right() is left + width - 1, hence the + 1. With left 100 and width 172 the edge
        // is 271 + 1 = 272, and a text 20 pixels wide starts at 272 - 20 - 5 = 247, leaving a
        // margin of 5. drawText takes the baseline, so the ascent is added to a top lying 6 pixels
        // above the middle.
        const QFontMetrics fm(p.font());
        p.drawText(r.right() + 1 - fm.horizontalAdvance(tekst) - 5, r.top() + r.height() / 2 - 6 + fm.ascent(), tekst);
    };
    uklad->addWidget(WDD_, 1);

    auto* dol = new QWidget(this);
    auto* ld = new QHBoxLayout(dol);
    ld->setContentsMargins(2, 0, 2, 2);
    pnlDyzur = new QLabel(dol);
    pnlDyzur->setObjectName("pnlDyzur");
    btnLekarza = new QPushButton(QStringLiteral("Uwagi lekarza"), dol);
    btnLekarza->setObjectName("btnLekarza");
    btnLekarza->setEnabled(false);
    ld->addWidget(pnlDyzur, 1);
    ld->addWidget(btnLekarza);
    uklad->addWidget(dol);

    // The event table.
    DataGrafiku->OnChange = [this](TQelDate&) { RunHandler([this] { OdswiezTydzien(); }); };
    // The order matters: the new group is stored first, then the unit and person are cleared so
    // that the refills cannot restore a choice made in the old group. PobierzOsoby and
    // PobierzRodzajePracy read the unit's key, so they must follow the clearing, and LoadData
    // comes last, when the fields are settled.
    TypyZakladow->OnChange = [this](TQelRadioGroup&) {
        RunHandler([this] {
            UstawGrupeZakladow();
            ZakladGrafiku->ClearDictData();
            OsobaGrafiku->ClearDictData();
            FobjPrzychodni->FieldByName("ZakladGrafiku").SetAsInteger(0);
            FobjPrzychodni->FieldByName("OsobaGrafiku").SetAsInteger(0);
            PobierzJednostki();
            PobierzOsoby();
            PobierzRodzajePracy();
            LoadData();
        });
    };
    RodzajPracy->OnChange = [this](TQelComboBox&) { RunHandler([this] { LoadData(); }); };
    Specjalnosci->OnChange = [this](TQelComboBox&) { RunHandler([this] { LoadData(); }); };
    // The list of persons depends on the unit, so it is rebuilt before the table is loaded.
    connect(ZakladGrafiku->DictMenu(), &QMenu::triggered, this, [this] {
        RunHandler([this] {
            PobierzOsoby();
            LoadData();
        });
    });
    ZakladGrafiku->OnRightButtonClick = [this](TQelButtonedEdit& e) {
        RunHandler([&] {
            e.ClearDictData();
            PobierzOsoby();
        });
    };
    connect(OsobaGrafiku->DictMenu(), &QMenu::triggered, this, [this] { RunHandler([this] { LoadData(); }); });
    OsobaGrafiku->OnRightButtonClick = [](TQelButtonedEdit& e) { e.ClearDictData(); };
    // The right button, which clears the field, follows the key and not the text: it is shown
    // while a key is held.
    connect(ZakladGrafiku, &QLineEdit::textChanged, this,
            [this] { ZakladGrafiku->SetRightButtonVisible(!ZakladGrafiku->KeyValue().IsNull()); });
    connect(OsobaGrafiku, &QLineEdit::textChanged, this,
            [this] { OsobaGrafiku->SetRightButtonVisible(!OsobaGrafiku->KeyValue().IsNull()); });
    connect(Odswiez, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            PobierzJednostki();
            PobierzOsoby();
            LoadData();
        });
    });
    // The step back is worked out by TydzienWstecz, which is also given today's date; the step
    // forward is a plain seven days.
    connect(btnLewo, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            DataGrafiku->SetDate(TydzienWstecz(DataGrafiku->GetDate(), Today()));
            OdswiezTydzien();
        });
    });
    connect(btnPrawo, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            // DateOf drops the time of day, and a TDateTime counts in days, so + 7 gives the same
            // weekday a week later.
            DataGrafiku->SetDate(DateOf(DataGrafiku->GetDate()) + 7);
            OdswiezTydzien();
        });
    });
    connect(WDD_, &TQelWorkDayDiagram::clicked, this, [this] { RunHandler([this] { WDDClick(); }); });
    connect(WDD_, &TQelWorkDayDiagram::doubleClicked, this, [this] {
        RunHandler([this] {
            // The click is handled first, so FWybranyDyzur already holds the duty under the cursor
            // when OnDoubleClick runs.
            WDDClick();
            if (OnDoubleClick)
                OnDoubleClick();
        });
    });
    connect(btnLekarza, &QPushButton::clicked, this, [this] { RunHandler([this] { btnLekarzaClick(); }); });
}

// The shared object outlives this widget and must not keep a pointer to a duty from its diagram.
// The object is written to here, so it may not be destroyed earlier than the widget.
TrmkGrafikPracyPrzychodni::~TrmkGrafikPracyPrzychodni()
{
    if (FobjPrzychodni)
        FobjPrzychodni->DyzurLekPiel = nullptr;
}

// Must get a valid object, which is kept as a plain pointer and not owned; FdmGrafiki points into
// the same object. The controls are registered and the group stored before the lists are fetched,
// and the week is loaded last.
void TrmkGrafikPracyPrzychodni::Install(TobjPrzychodni* AobjPrzychodni)
{
    TQelWaitCursor k;
    FobjPrzychodni = AobjPrzychodni;
    FdmGrafiki = &AobjPrzychodni->dmGrafiki();
    // LoadData passes the query nothing but FobjPrzychodni, so the filter choices have to reach it
    // through the fields named here.
    RodzajPracy->RegisterOpenDataObject("NazwaDyzuruGrafiku", "TypDyzuruGrafiku", nullptr, FobjPrzychodni);
    Specjalnosci->RegisterOpenDataObject("OpisSpec", "SpecjalnoscLekarza", nullptr, FobjPrzychodni);
    ZakladGrafiku->RegisterOpenDataObject("NazwaZakladuGrafiku", "ZakladGrafiku", FobjPrzychodni);
    OsobaGrafiku->RegisterOpenDataObject("NazwaOsobyGrafiku", "OsobaGrafiku", FobjPrzychodni);
    ZakladGrafiku->SetRightButtonVisible(false);
    OsobaGrafiku->SetRightButtonVisible(false);
    DataGrafiku->SetDate(Today());
    UstawGrupeZakladow();
    PobierzJednostki();
    PobierzOsoby();
    PobierzRodzajePracy();
    WybierzDyzur(nullptr);
    OdswiezTydzien();
}

std::string TrmkGrafikPracyPrzychodni::GrupaZakladow() const
{
    return GrupaZakladowPozycji(TypyZakladow->ItemIndex());
}

// Copies the chosen group into the field the query reads. Needs Install to have run.
void TrmkGrafikPracyPrzychodni::UstawGrupeZakladow()
{
    FobjPrzychodni->FieldByName("GrupaZakladowGrafiku").SetAsString(GrupaZakladow());
}

// Moves the diagram to the week of the chosen date. FirstDayOfWeek is set before LoadData, since
// the diagram is redrawn there.
void TrmkGrafikPracyPrzychodni::OdswiezTydzien()
{
    startOfWeek_ = PoniedzialekTygodnia(DataGrafiku->GetDate());
    WDD_->Data().FirstDayOfWeek = startOfWeek_;
    LoadData();
    pnlTydzien->setText(QString::fromStdString(OpisTygodniaTablicy(startOfWeek_)));
}

// Refills the unit menu for the current group and registration. The key and text are saved before
// the menu is cleared and put back if the new list still holds that key; a null key matches
// nothing.
void TrmkGrafikPracyPrzychodni::PobierzJednostki()
{
    TQelWaitCursor k;
    const Variant poprzedni = ZakladGrafiku->KeyValue();
    const std::string tekst = ZakladGrafiku->text().toStdString();
    ZakladGrafiku->ClearDictMenu();
    bool jest = false;
    // The list is fetched for the week of today, not for the week on display, so paging through
    // weeks does not call for a refill.
    for (const auto& p : FdmGrafiki->JednostkiTablicy(GrupaZakladow(), FobjPrzychodni->IntOf("Rejestracja"),
                                                      PoniedzialekTygodnia(Today()))) {
        ZakladGrafiku->NewDictMenuItem(Variant(p.klucz), p.nazwa);
        jest = jest || (!poprzedni.IsNull() && poprzedni.AsInteger() == p.klucz);
    }
    if (jest)
        ZakladGrafiku->SetData(poprzedni, tekst);
}

// Refills the persons for the chosen unit, with 0 standing for no unit, and derives the speciality
// list from the same rows. Call it after the unit changes.
void TrmkGrafikPracyPrzychodni::PobierzOsoby()
{
    TQelWaitCursor k;
    const Variant poprzedni = OsobaGrafiku->KeyValue();
    const std::string tekst = OsobaGrafiku->text().toStdString();
    OsobaGrafiku->ClearDictMenu();
    const Variant zaklad = ZakladGrafiku->KeyValue();
    bool jest = false;
    // A set, because several persons may share a speciality; empty codes are skipped so they do
    // not repeat the blank entry.
    std::set<std::string> kody;
    for (const auto& o : FdmGrafiki->OsobyTablicy(zaklad.IsNull() ? 0 : zaklad.AsInteger(), GrupaZakladow(),
                                                  FobjPrzychodni->IntOf("Rejestracja"),
                                                  PoniedzialekTygodnia(Today()))) {
        OsobaGrafiku->NewDictMenuItem(Variant(o.klucz), o.nazwisko + " " + o.imie);
        jest = jest || (!poprzedni.IsNull() && poprzedni.AsInteger() == o.klucz);
        for (const std::string& s : {o.spec1, o.spec2})
            if (!s.empty())
                kody.insert(s);
    }
    if (jest)
        OsobaGrafiku->SetData(poprzedni, tekst);
    // The specialities of those persons, named by the program's dictionary.
    TQelProgram* program = TQelProgram::Current();
    // The first line has an empty key and an empty name and serves as the blank choice.
    std::vector<std::string> linie{"="};
    for (const std::string& kod : kody)
        linie.push_back(kod + "=" +
                        (program ? program->ProgramParams().ReadAsString("SpecjalnosciLekarskie", kod, kod) : kod));
    // Sorting starts after the blank entry to keep it on top. Whole lines are compared, so the
    // order goes by code, not by name, and "10=" comes before "1=" because '0' sorts before '='.
    std::sort(linie.begin() + 1, linie.end());
    // The value is read before the dictionary is replaced and set again afterwards, so a refill
    // does not by itself drop the user's choice.
    const std::string wybrana = Specjalnosci->GetValue();
    Specjalnosci->SetLocalDictionary(linie);
    Specjalnosci->SetValue(wybrana);
}

// Builds two lists keyed by the same ident, one of names and one of colours. The blank entry gets
// no colour.
void TrmkGrafikPracyPrzychodni::PobierzRodzajePracy()
{
    TQelWaitCursor k;
    const Variant zaklad = ZakladGrafiku->KeyValue();
    std::vector<std::string> linie{"="}, kolory;
    for (const auto& r : FdmGrafiki->RodzajePracyTablicy(zaklad.IsNull() ? 0 : zaklad.AsInteger(), GrupaZakladow(),
                                                         PoniedzialekTygodnia(Today()))) {
        linie.push_back(r.ident + "=" + r.nazwa);
        // A colour of 0 counts as not set and is replaced by kKolorGrafiku.
        kolory.push_back(r.ident + "=" + std::to_string(r.kolor == 0 ? kKolorGrafiku : r.kolor));
    }
    const std::string wybrany = RodzajPracy->GetValue();
    RodzajPracy->SetLocalDictionary(linie);
    RodzajPracy->SetColorList(kolory);
    RodzajPracy->SetValue(wybrany);
}

// Reloads the diagram for the week of DataGrafiku with the current filters. Does nothing before
// Install or when called again while a load is still running.
void TrmkGrafikPracyPrzychodni::LoadData()
{
    if (!FobjPrzychodni || wczytywanie_)
        return;
    wczytywanie_ = true;
    // Resets the flag on every way out, exceptions included; otherwise one failed query would
    // block all later loads. It also holds through the messages at the end.
    struct Koniec {
        bool& flaga;
        ~Koniec() { flaga = false; }
    } koniec{wczytywanie_};
    // 1.
    startOfWeek_ = PoniedzialekTygodnia(DataGrafiku->GetDate());
    FobjPrzychodni->FieldByName("PoczTygodniaGrafiku").SetAsDateTime(startOfWeek_);
    // A day has 86400000 milliseconds, so the end is one millisecond before the next week: day 6
    // at 23:59:59.999 when the week starts at day 0, 00:00.
    FobjPrzychodni->FieldByName("KonTygodniaGrafiku").SetAsDateTime(startOfWeek_ + 7 - 1.0 / 86400000.0);
    // The selection is dropped before the diagram is cleared, so that neither this form nor the
    // shared object still points to a duty of the old contents.
    WybierzDyzur(nullptr);
    WDD_->ClearWorkDayDiagram();
    TydzienTablicy t;
    {
        // The block ends the wait cursor before any message is shown.
        TQelWaitCursor k;
        // 2.-6.
        FdmGrafiki->WykazGrafikowOtworz(*FobjPrzychodni);
        TQelProgram* program = TQelProgram::Current();
        std::string format = program ? program->DisplayDateTimeFormat() : std::string();
        if (format.empty())
            format = "dd-mm-yyyy hh:nn";
        // Puts the duties into the diagram's data and returns the hours to show together with
        // messages about what was left out. The hours are applied before the redraw below.
        t = ZaladujTydzien(FdmGrafiki->WykazDyzorow, WDD_->Data(), startOfWeek_, Today(), format);
        // 7.
        WDD_->Data().StartMinuteOfDay = t.Okno.StartMinuteOfDay;
        WDD_->Data().MinutesPerDay = t.Okno.MinutesPerDay;
        WDD_->UpdateWorkDayDiagram();
    }
    for (const std::string& m : t.Pominiete)
        InfoMessage(m);
}

// A press on row 0 or column 0 leaves the description as it was. The selection is updated
// regardless: where there is no duty, or one of another type, the cast gives null and the
// selection is cleared.
void TrmkGrafikPracyPrzychodni::WDDClick()
{
    const TDiagramPress& p = WDD_->LastPress();
    auto* dyzur = dynamic_cast<TDyzurLekPiel*>(p.Duty);
    if (p.Row >= 1 && p.Col >= 1)
        pnlDyzur->setText(QString::fromStdString(OpisKliknieciaTablicy(p.RoundedDateTime, dyzur)));
    WybierzDyzur(dyzur);
}

// Selection changes go through here so that the form, the shared object and the button agree. The
// callback runs last and also for null, on every reload too, so its receiver must be ready for no
// duty.
void TrmkGrafikPracyPrzychodni::WybierzDyzur(TDyzurLekPiel* ADyzur)
{
    FWybranyDyzur = ADyzur;
    if (FobjPrzychodni)
        FobjPrzychodni->DyzurLekPiel = ADyzur;
    btnLekarza->setEnabled(ADyzur != nullptr);
    if (OnWybranyDyzur)
        OnWybranyDyzur();
}

void TrmkGrafikPracyPrzychodni::btnLekarzaClick()
{
    if (!FWybranyDyzur)
        return;
    // Static, so the reference outlives the call and is shared by all instances of this widget.
    static FormRef<TqelForm> komunikaty;
    FormOptions o;
    o.args = {Arg(static_cast<int>(FWybranyDyzur->osoba)), Arg(FWybranyDyzur->NazwiskoImie)};
    o.masterForm = window();
    o.releaseAfterClose = true;
    o.floating = true;
    ExecuteFormByName("TfrmKomunikatyOsoby", komunikaty, o, "Komunikaty dla rejestracji");
}

// Sets the group and stores it in the field explicitly, without refilling the unit, person or work
// lists itself.
void TrmkGrafikPracyPrzychodni::UstawGrupe(const std::string& AGrupa)
{
    TypyZakladow->SetItemIndex(PozycjaGrupyZakladow(AGrupa));
    UstawGrupeZakladow();
}

void TrmkGrafikPracyPrzychodni::UstawZaklad(std::int64_t AZaklad, const std::string& ANazwa)
{
    ZakladGrafiku->SetData(Variant(AZaklad), ANazwa);
}

void TrmkGrafikPracyPrzychodni::WyczyscOsobe()
{
    OsobaGrafiku->ClearDictData();
}

// Ends in a reload, so a caller that also sets the group, unit or person should do that first and
// call this last.
void TrmkGrafikPracyPrzychodni::UstawDate(TDateTime ADzien)
{
    DataGrafiku->SetDate(ADzien);
    OdswiezTydzien();
}

} // namespace qel
