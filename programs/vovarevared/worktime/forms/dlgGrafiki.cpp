/*
 * Shows modal dialogs for editing one duty of a weekly calendar and for picking a week type or a
 * standard schedule from a list. The duty editor copies the record into its widgets, recomputes
 * the form states after changes to the day, times, kind of work or unit, and writes back to the
 * record on OK. The organisational unit is kept as a key plus a small description beside the
 * widgets, and both decide which fields show and whether OK is enabled. The free functions at the
 * end run the dialogs and turn cancelling into false or 0.
 */
#include "dlgGrafiki.h"

#include "QelActions.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelWeekCalendar.h"
#include "sFirmy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace qel {

namespace {

// The lines "key=value" of a section of the dictionaries, as items whose
// data is the key.
void Wypelnij(QComboBox* combo, const TQelParamList& slowniki, const char* sekcja)
{
    // A section that is not found adds no items and raises no error.
    if (const ParamSection* s = slowniki.FindSection(sekcja))
        for (const std::string& linia : s->Lines()) {
            // "1=Monday" gives an item showing "Monday" with data "1". A line without "=" serves
            // as both key and text. Only the key is trimmed, so lookups by key do not depend on
            // spaces around it.
            const std::size_t rowne = linia.find('=');
            const std::string klucz = Trim(rowne == std::string::npos ? linia : linia.substr(0, rowne));
            const std::string opis = rowne == std::string::npos ? klucz : linia.substr(rowne + 1);
            combo->addItem(QString::fromStdString(opis), QString::fromStdString(klucz));
        }
}

void Wybierz(QComboBox* combo, const std::string& klucz)
{
    // An unknown key makes findData return -1, which clears the selection. That matters because Qt
    // selects the first item added to an empty combo by itself, and that item would otherwise pass
    // for the stored value.
    combo->setCurrentIndex(combo->findData(QString::fromStdString(klucz)));
}

std::string Klucz(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? std::string() : combo->currentData().toString().toStdString();
}

// A time of day "HH:mm" (hours past 23 or minutes past 59 are no time).
QLineEdit* Czas(QWidget* rodzic, const char* nazwa)
{
    auto* t = new QLineEdit(rodzic);
    t->setObjectName(nazwa);
    t->setInputMask(QStringLiteral("99:99"));
    t->setMaximumWidth(70);
    return t;
}

void UstawCzas(QLineEdit* pole, int minuty)
{
    // Wraps at midnight, so 510 shows as "08:30" and 1440 as "00:00".
    pole->setText(QString::asprintf("%02d:%02d", minuty / 60 % 24, minuty % 60));
}

// The minutes of the day typed; -1 when incomplete.
int Minuty(const QLineEdit* pole)
{
    const QStringList czesci = pole->text().split(':');
    bool okG = false, okM = false;
    const int g = czesci.value(0).trimmed().toInt(&okG), m = czesci.value(1).trimmed().toInt(&okM);
    // "08:30" gives 510. "24:00" gives -1, so a duty ending at midnight is typed as "00:00". An
    // empty part fails toInt and also ends as -1.
    return okG && okM && g < 24 && m < 60 ? g * 60 + m : -1;
}

QSpinBox* Liczba(QWidget* rodzic, const char* nazwa, int od, const QString& jednostka = {})
{
    auto* s = new QSpinBox(rodzic);
    s->setObjectName(nazwa);
    // The spin box clamps to this range, so a loaded value below the minimum or above 9999 changes
    // as soon as it is set.
    s->setRange(od, 9999);
    if (!jednostka.isEmpty())
        s->setSuffix(QStringLiteral(" ") + jednostka);
    return s;
}

bool GrupaPrzychodni(const std::string& grupa)
{
    // The comparison is exact, so a group with spaces around it does not match; the unit picker
    // trims the group for this reason.
    return grupa == "P" || grupa == "D" || grupa == "Z";
}

} // namespace

// Builds the widgets, loads the duty into them and connects the signals last, so that loading does
// not trigger Stany for half-filled fields. The closing call of Stany then sets the first state.
TdlgOpisDniaPracy::TdlgOpisDniaPracy(TDutyHours& dyzur, const TQelWeekCalendar& kalendarz,
                                     const TQelParamList& slowniki, bool wymagalnyZaklad,
                                     const std::string& rodzajDanych, const std::string& specjalnosci, bool wPortalu,
                                     QWidget* parent)
    : TdlgDialogs(parent), dyzur_(dyzur), kalendarz_(kalendarz), slowniki_(slowniki),
      wymagalnyZaklad_(wymagalnyZaklad), rodzajDanych_(rodzajDanych), specjalnosci_(specjalnosci)
{
    setObjectName("dlgOpisDniaPracy");
    setWindowTitle(QStringLiteral("Opis dnia pracy"));
    auto* pola = new QWidget(DataArea());
    DataLayout()->addWidget(pola);
    auto* f = new QFormLayout(pola);
    dzien_ = new QComboBox(pola);
    dzien_->setObjectName("cbDzien");
    Wypelnij(dzien_, slowniki, "DniTygodnia");
    f->addRow(QStringLiteral("Dzień tygodnia"), dzien_);
    od_ = Czas(pola, "edOd");
    do_ = Czas(pola, "edDo");
    auto* etOd = new QLabel(QStringLiteral("od godz"), pola);
    etOd->setBuddy(od_);
    auto* godziny = new QHBoxLayout;
    godziny->addWidget(od_);
    auto* etDo = new QLabel(QStringLiteral("do godz"), pola);
    etDo->setBuddy(do_);
    godziny->addWidget(etDo);
    godziny->addWidget(do_);
    godziny->addStretch(1);
    f->addRow(etOd, godziny);
    rodzaj_ = new QComboBox(pola);
    rodzaj_->setObjectName("cbRodzajPracy");
    Wypelnij(rodzaj_, slowniki, "TypyDyzurow");
    f->addRow(QStringLiteral("Rodzaj pracy"), rodzaj_);
    opis_ = new QLineEdit(pola);
    opis_->setObjectName("edOpis");
    opis_->setMaxLength(40);
    f->addRow(QStringLiteral("Opis"), opis_);
    jednostka_ = new QLineEdit(pola);
    jednostka_->setObjectName("edJednostka");
    // The name cannot be typed, because the unit is really held in zaklad_ and opisZakladu_;
    // changing it through the button keeps the text and the key in step.
    jednostka_->setReadOnly(true);
    jednostka_->setMinimumWidth(260);
    auto* wybor = new QPushButton(QStringLiteral("..."), pola);
    wybor->setObjectName("btJednostka");
    wybor->setFixedWidth(32);
    auto* wierszJednostki = new QHBoxLayout;
    wierszJednostki->addWidget(jednostka_, 1);
    wierszJednostki->addWidget(wybor);
    f->addRow(QStringLiteral("Jednostka"), wierszJednostki);

    // These fields share one container so that Stany can show or hide them together.
    pacjenci_ = new QWidget(pola);
    auto* fp = new QFormLayout(pacjenci_);
    fp->setContentsMargins(0, 0, 0, 0);
    limit_ = Liczba(pacjenci_, "edCzasWizyty", 0, QStringLiteral("[min]"));
    fp->addRow(QStringLiteral("Czas wizyty"), limit_);
    zaokraglenie_ = new QComboBox(pacjenci_);
    zaokraglenie_->setObjectName("cbZaokraglenie");
    for (const char* m : {"10", "15", "20", "30", "60"})
        zaokraglenie_->addItem(QStringLiteral("%1 min").arg(m), QString::fromLatin1(m));
    fp->addRow(QStringLiteral("Zaokrąglenie dla pacjenta do"), zaokraglenie_);
    jednorazowo_ = Liczba(pacjenci_, "edJednorazowo", 1, QStringLiteral("[pacjentów]"));
    fp->addRow(QStringLiteral("Jednorazowo"), jednorazowo_);
    lpStart_ = Liczba(pacjenci_, "edLpStart", 1);
    fp->addRow(QStringLiteral("Początkowy nr dyżuru"), lpStart_);
    f->addRow(pacjenci_);
    znanyLekarz_ = new QComboBox(pola);
    znanyLekarz_->setObjectName("cbZnanyLekarz");
    f->addRow(QStringLiteral("Znany lekarz"), znanyLekarz_);
    doPortalu_ = new QCheckBox(QStringLiteral("Do portalu telemedycznego"), pola);
    doPortalu_->setObjectName("chkDoPortalu");
    video_ = new QCheckBox(QStringLiteral("Wideo konsultacja"), pola);
    video_->setObjectName("chkVideo");
    f->addRow(doPortalu_);
    f->addRow(video_);
    // Hiding a row does not empty its widget. The portal check boxes are still loaded and saved
    // while hidden, so a "T" in the duty survives editing outside the portal.
    f->setRowVisible(znanyLekarz_, !specjalnosci_.empty());
    f->setRowVisible(doPortalu_, wPortalu);
    f->setRowVisible(video_, wPortalu);

    // The duty as it is.
    Wybierz(dzien_, std::to_string(dyzur.FnDayOfWeek));
    UstawCzas(od_, dyzur.FnStartMinutes);
    // The duty stores a start and a length, while the form shows an end. A start of 22:00 (1320)
    // with 480 minutes gives 1800, which wraps to 360, shown as 06:00.
    UstawCzas(do_, (dyzur.FnStartMinutes + dyzur.FnMinutesToEnd) % kMinutesOfDay);
    Wybierz(rodzaj_, dyzur.FnDutyType);
    // A duty with no kind of work yet gets the only one on offer; with several, the user has to
    // choose.
    if (Trim(dyzur.FnDutyType).empty() && rodzaj_->count() == 1)
        rodzaj_->setCurrentIndex(0);
    opis_->setText(QString::fromStdString(dyzur.FsDescription));
    zaklad_ = dyzur.zaklad;
    opisZakladu_ = {dyzur.OpisZakladu, dyzur.GrupaZakladu, dyzur.ModulObslugi};
    jednostka_->setText(QString::fromStdString(dyzur.OpisZakladu));
    limit_->setValue(dyzur.Limit);
    // A blank rounding shows as 15 minutes and is saved as "15" on OK.
    Wybierz(zaokraglenie_, Trim(dyzur.Zaokraglenie).empty() ? "15" : Trim(dyzur.Zaokraglenie));
    jednorazowo_->setValue(std::max(dyzur.Jednorazowo, 1));
    lpStart_->setValue(std::max(dyzur.Lp_start, 1));
    doPortalu_->setChecked(dyzur.FDoPortalu == "T");
    video_->setChecked(dyzur.FVideo_Livi == "T");
    // Needs zaklad_ set above, since the unit's key selects the section to list.
    UslugiZakladu();

    // Returns false and leaves both arguments untouched when the form is cancelled or yields no
    // positive key. The form has to be modal: it works on the local object wybrany, which is read
    // as soon as the call returns.
    WybierzZaklad = [this](TdmCzasPracy::Zaklad& zaklad, std::int64_t& klucz) {
        TQelOpenDataObject wybrany;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.args = {Arg(std::string())};
        o.paramObject = &wybrany;
        if (!ExecuteForm(skZaklady_, o) || wybrany.IntOf("KLUCZ") <= 0)
            return false;
        klucz = wybrany.IntOf("KLUCZ");
        zaklad = {wybrany.TextOf("NAZWA"), Trim(wybrany.TextOf("GRUPA")), Trim(wybrany.TextOf("MODULOBSLUGI"))};
        return true;
    };
    connect(wybor, &QPushButton::clicked, this, [this] {
        // Exceptions are caught here because they must not leave a slot and pass through Qt's
        // event loop.
        try {
            if (WybierzZaklad && WybierzZaklad(opisZakladu_, zaklad_)) {
                jednostka_->setText(QString::fromStdString(opisZakladu_.Nazwa));
                UslugiZakladu();
                Stany();
            }
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });

    // These names must match the flags set in Stany: OK needs complete data and no missing unit.
    acnOK->SetActionStates("[FORM]\nDATA_EXISTS\n!ZAKLAD_NULL");
    acnOK->OnExecute = [this](TQelAction&) { Zatwierdz(); };
    for (QComboBox* c : {dzien_, rodzaj_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { Stany(); });
    for (QLineEdit* t : {od_, do_})
        connect(t, &QLineEdit::textChanged, this, [this] { Stany(); });
    Stany();
}

TdlgOpisDniaPracy::~TdlgOpisDniaPracy()
{
    // Gives back the unit form that WybierzZaklad opens through the same member.
    ReleaseForm(skZaklady_);
}

// Refills the list for the current unit and tries to keep the choice. The key is read before
// clear, which would lose it. With nothing selected, as on the first call or after a unit that
// lacks the key, the duty's stored value is tried instead.
void TdlgOpisDniaPracy::UslugiZakladu()
{
    const std::string biezaca = znanyLekarz_->currentIndex() >= 0 ? Klucz(znanyLekarz_) : dyzur_.FZnanyLekarz;
    znanyLekarz_->clear();
    if (specjalnosci_.empty())
        return;
    const TQelParamList uslugi(specjalnosci_);
    // The section name is the unit's key in decimal, so unit 12 reads section "12".
    Wypelnij(znanyLekarz_, uslugi, std::to_string(zaklad_).c_str());
    // Also needed when the key is not found: -1 undoes Qt's automatic selection of the first item.
    znanyLekarz_->setCurrentIndex(znanyLekarz_->findData(QString::fromStdString(biezaca)));
}

void TdlgOpisDniaPracy::Stany()
{
    const int od = Minuty(od_), doGodz = Minuty(do_);
    // Equal times are refused, as they would give a duty of zero length. An end earlier than the
    // start is allowed and means the next day.
    const bool dane = dzien_->currentIndex() >= 0 && od >= 0 && doGodz >= 0 && od != doGodz &&
                      rodzaj_->currentIndex() >= 0;
    const bool grupa = GrupaPrzychodni(opisZakladu_.Grupa);
    // For data kind "P" the patient fields show whatever the unit. Otherwise a unit must be
    // chosen, with module "T" and group P, D or Z.
    const bool dozodor = rodzajDanych_ == "P" || (zaklad_ > 0 && opisZakladu_.ModulObslugi == "T" && grupa);
    // Kind "P" demands a unit of group P, D or Z even when wymagalnyZaklad_ is false; with no unit
    // the group is normally empty and OK stays disabled.
    const bool brakZakladu = (zaklad_ <= 0 && wymagalnyZaklad_) || (rodzajDanych_ == "P" && !grupa);
    SetFormState("DATA_EXISTS", dane);
    SetFormState("DOZODOR", dozodor);
    SetFormState("ZAKLAD_NULL", brakZakladu);
    pacjenci_->setVisible(dozodor);
    // Comes after the flags are set, so that the actions are refreshed from the new values.
    ActionList()->UpdateFormState(true, false);
}

// Both checks stand before the first assignment, so an exception from either leaves the duty as it
// was.
void TdlgOpisDniaPracy::Zatwierdz()
{
    // Stany only tests that an item is selected; a dictionary line with nothing before "=" gives a
    // selected item with an empty key, which is caught here.
    if (Klucz(rodzaj_).empty())
        throw Error("Brak rodzaju pracy");
    const int od = Minuty(od_);
    int dlugosc = Minuty(do_) - od;
    // From 22:00 to 06:00 is 360 - 1320 = -960, and adding a day gives 480 minutes.
    if (dlugosc < 0)
        dlugosc += kMinutesOfDay;
    const int dzien = std::atoi(Klucz(dzien_).c_str());
    kalendarz_.CheckDutyData(dzien, od, dlugosc, &dyzur_);
    dyzur_.FnDayOfWeek = dzien;
    dyzur_.FnStartMinutes = od;
    dyzur_.FnMinutesToEnd = dlugosc;
    dyzur_.FnDutyType = Klucz(rodzaj_);
    dyzur_.FsDescription = opis_->text().toStdString();
    dyzur_.zaklad = zaklad_;
    dyzur_.GrupaZakladu = opisZakladu_.Grupa;
    dyzur_.ModulObslugi = opisZakladu_.ModulObslugi;
    dyzur_.OpisZakladu = opisZakladu_.Nazwa;
    dyzur_.Limit = limit_->value();
    dyzur_.Jednorazowo = jednorazowo_->value();
    dyzur_.Lp_start = lpStart_->value();
    dyzur_.Zaokraglenie = Klucz(zaokraglenie_);
    // Building and room are emptied on every OK, even if the unit has not changed.
    dyzur_.Budynek.clear();
    dyzur_.Lokal.clear();
    dyzur_.FDoPortalu = doPortalu_->isChecked() ? "T" : "";
    dyzur_.FVideo_Livi = video_->isChecked() ? "T" : "";
    // Called after the assignments above so that it works on the new values.
    dyzur_.CreateDescription(slowniki_);
    // Without a list of services the combo is empty, and saving from it would wipe the stored
    // value.
    if (!specjalnosci_.empty())
        dyzur_.FZnanyLekarz = Klucz(znanyLekarz_);
}

TdlgWyborPozycji::TdlgWyborPozycji(const QString& tytul, const TdmCzasPracy::Pozycje& pozycje, QWidget* parent)
    : TdlgDialogs(parent), pozycje_(pozycje)
{
    setWindowTitle(tytul);
    lista_ = new QListWidget(DataArea());
    lista_->setObjectName("lbPozycje");
    DataLayout()->addWidget(lista_);
    // Rows follow the order of pozycje_, and Wybrany relies on this to turn a row number back into
    // a key. Sorting the list widget would break it.
    for (const auto& [klucz, nazwa] : pozycje_)
        lista_->addItem(QString::fromStdString(nazwa));
    // An empty list keeps row -1, so WYBRANO stays false.
    if (lista_->count() > 0)
        lista_->setCurrentRow(0);
    acnOK->SetActionStates("[FORM]\nWYBRANO");
    auto stan = [this] {
        SetFormState("WYBRANO", lista_->currentRow() >= 0);
        ActionList()->UpdateFormState(true, false);
    };
    connect(lista_, &QListWidget::currentRowChanged, this, stan);
    // A double click goes through the OK button, whose click does nothing while the button is
    // disabled.
    connect(lista_, &QListWidget::itemDoubleClicked, btnOK, &QPushButton::click);
    // The first row was selected before the signal was connected, so the state has to be set once
    // by hand.
    stan();
}

std::int64_t TdlgWyborPozycji::Wybrany() const
{
    const int i = lista_->currentRow();
    // 0 stands for no selection.
    return i < 0 ? 0 : pozycje_[static_cast<std::size_t>(i)].first;
}

// Returns true only when the dialog was accepted. On cancel the duty is unchanged, because nothing
// but Zatwierdz writes to it. Without a current program the portal rows stay hidden.
bool EdytujOpisDniaPracy(TDutyHours& dyzur, const TQelWeekCalendar& kalendarz, const TQelParamList& slowniki,
                         bool wymagalnyZaklad, const std::string& rodzajDanych, const std::string& specjalnosci,
                         QWidget* rodzic)
{
    TQelProgram* program = TQelProgram::Current();
    TdlgOpisDniaPracy dlg(dyzur, kalendarz, slowniki, wymagalnyZaklad, rodzajDanych, specjalnosci,
                          program && program->WPortalu(), rodzic);
    return dlg.exec() == QDialog::Accepted;
}

// Returns the key of the chosen entry, or 0 when cancelled, so callers should test for 0 before
// using it.
std::int64_t WybierzTypTygodnia(TdmCzasPracy& dm, QWidget* rodzic)
{
    TdlgWyborPozycji dlg(QStringLiteral("Wybór typu tygodnia"), dm.TypyTygodniaLista(), rodzic);
    dlg.setObjectName("dlgTypTygodnia");
    return dlg.exec() == QDialog::Accepted ? dlg.Wybrany() : 0;
}

// Same contract as WybierzTypTygodnia, with the standard schedules as the list.
std::int64_t WybierzGrafikStandardowy(TdmCzasPracy& dm, QWidget* rodzic)
{
    TdlgWyborPozycji dlg(QStringLiteral("Wybór grafiku standardowego"), dm.GrafikiStandardowe(), rodzic);
    dlg.setObjectName("dlgGrafikStandardowy");
    return dlg.exec() == QDialog::Accepted ? dlg.Wybrany() : 0;
}

} // namespace qel
