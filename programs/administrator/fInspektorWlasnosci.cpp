/*
 * Builds a tool window that shows and changes the properties of one control of the form design
 * held in projekt_. SetControl picks the control, Czytaj copies its description into the fields,
 * and the handlers of the fields write the user's changes back through projekt_, except for the
 * geometry, which is set on the widget itself. Filling the fields fires some of the same signals
 * as the user does, so czytanie_ is set for that time and the handlers then do nothing.
 */
#include "fInspektorWlasnosci.h"

#include "ProjektFormatki.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
} // namespace

TfrmInspektorWlasnosci::TfrmInspektorWlasnosci(TProjektFormatki& projekt, QWidget* parent)
    : QWidget(parent, Qt::Tool), projekt_(projekt)
{
    setObjectName("frmInspektorWlasnosci");
    setWindowTitle(QStringLiteral("Własności"));
    auto* uklad = new QVBoxLayout(this);
    naglowek_ = new QLabel(this);
    naglowek_->setObjectName("Naglowek");
    naglowek_->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    naglowek_->setWordWrap(true);
    uklad->addWidget(naglowek_);
    auto* dane = new QFormLayout;
    pole_ = new QComboBox(this);
    pole_->setObjectName("cbPoleDanych");
    etPole_ = new QLabel(QStringLiteral("Pole danych"), this);
    etPole_->setBuddy(pole_);
    dane->addRow(etPole_, pole_);
    tekst_ = new QLineEdit(this);
    tekst_->setObjectName("edTekst");
    etTekst_ = new QLabel(QStringLiteral("Tekst"), this);
    etTekst_->setBuddy(tekst_);
    dane->addRow(etTekst_, tekst_);
    uklad->addLayout(dane);

    auto* polozenie = new QGroupBox(QStringLiteral("Położenie i wymiary"), this);
    auto* f = new QFormLayout(polozenie);
    // The screen size is the upper limit of the position and size boxes; without a primary screen
    // 1366 by 768 is used.
    const QRect ekran = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1366, 768);
    auto spin = [&](const char* nazwa, const QString& tytul, int max) {
        auto* s = new QSpinBox(polozenie);
        s->setObjectName(nazwa);
        s->setRange(0, max);
        auto* et = new QLabel(tytul, polozenie);
        et->setBuddy(s);
        f->addRow(et, s);
        // Connected after the range is set, so setting the range calls no handler.
        connect(s, &QSpinBox::valueChanged, this, [this] { ZmianaPolozenia(); });
        return std::pair(s, et);
    };
    gora_ = spin("seGora", QStringLiteral("Góra"), ekran.height()).first;
    lewo_ = spin("seLewo", QStringLiteral("Lewo"), ekran.width()).first;
    wysokosc_ = spin("seWysokosc", QStringLiteral("Wysokość"), ekran.height()).first;
    szerokosc_ = spin("seSzerokosc", QStringLiteral("Szerokość"), ekran.width()).first;
    autoSize_ = new QCheckBox(QStringLiteral("Wymiary automatycznie"), polozenie);
    autoSize_->setObjectName("cbWymiaryAutomatycznie");
    f->addRow(autoSize_);
    // Made by the same helper, so a change of the column count also calls ZmianaPolozenia. That
    // finds the geometry unchanged and returns; the number is written by a second handler
    // connected further down.
    std::tie(kolumny_, etKolumny_) = spin("seKolumny", QStringLiteral("Ilość kolumn"), 20);
    kolumny_->setMinimum(1);
    uklad->addWidget(polozenie);

    wyrownanie_ = new QGroupBox(QStringLiteral("Wyrównanie"), this);
    auto* w = new QHBoxLayout(wyrownanie_);
    doLewej_ = new QRadioButton(QStringLiteral("Do lewej"), wyrownanie_);
    centralnie_ = new QRadioButton(QStringLiteral("Centralnie"), wyrownanie_);
    doPrawej_ = new QRadioButton(QStringLiteral("Do prawej"), wyrownanie_);
    for (QRadioButton* r : {doLewej_, centralnie_, doPrawej_}) {
        w->addWidget(r);
        // One click toggles two buttons, the one going off and the one going on. Only the second
        // is acted on, so the alignment is written once.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (!on || czytanie_ || !control_)
                return;
            // The stored codes are 0 for left, 1 for right and 2 for centre, which is not the
            // order of the buttons. With "Centralnie" chosen the first test fails, the second
            // holds and 2 is written.
            projekt_.UstawWyrownanie(control_, doLewej_->isChecked() ? 0 : centralnie_->isChecked() ? 2 : 1);
        });
    }
    uklad->addWidget(wyrownanie_);
    opisWskaznika_ = new QGroupBox(QStringLiteral("Opis wskaźnika"), this);
    auto* o = new QHBoxLayout(opisWskaznika_);
    zLewej_ = new QRadioButton(QStringLiteral("Z lewej strony"), opisWskaznika_);
    zPrawej_ = new QRadioButton(QStringLiteral("Z prawej strony"), opisWskaznika_);
    for (QRadioButton* r : {zLewej_, zPrawej_}) {
        o->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // The side of the description shares the alignment value: 0 is left and 1 is right.
            if (on && !czytanie_ && control_)
                projekt_.UstawWyrownanie(control_, zLewej_->isChecked() ? 0 : 1);
        });
    }
    uklad->addWidget(opisWskaznika_);
    uklad->addStretch(1);
    auto* przyciski = new QHBoxLayout;
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    zamknij->setObjectName("btZamknij");
    auto* usun = new QPushButton(QStringLiteral("Usuń"), this);
    usun->setObjectName("btUsun");
    przyciski->addStretch(1);
    przyciski->addWidget(usun);
    przyciski->addWidget(zamknij);
    uklad->addLayout(przyciski);
    // Closing goes through SetControl, so the window also lets go of its control and later
    // refreshes do nothing.
    connect(zamknij, &QPushButton::clicked, this, [this] { SetControl(nullptr); });
    connect(usun, &QPushButton::clicked, this, [this] {
        // The deletion is left to the owner of the window, through a callback that may be unset.
        if (GdyUsun)
            GdyUsun();
    });
    connect(autoSize_, &QCheckBox::toggled, this, [this](bool on) {
        // The size boxes are locked while the size is automatic. This runs during reading too,
        // unlike the write below.
        wysokosc_->setEnabled(!on);
        szerokosc_->setEnabled(!on);
        if (!czytanie_ && control_)
            projekt_.UstawAutoSize(control_, on);
        // Reads the control again, so the boxes show the size it has after the switch. Skipped
        // during reading, as Czytaj would otherwise call itself.
        if (!czytanie_)
            Odswiez();
    });
    // textEdited comes from typing and not from setText, so filling the field does not fire it.
    // The heading is read again because the title may follow the text.
    connect(tekst_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!czytanie_ && control_) {
            projekt_.UstawTekstEtykiety(control_, t.toStdString());
            naglowek_->setText(Q(projekt_.Tytul(control_)));
        }
    });
    // activated comes from the user's choice and not from code, so rebuilding the list in Czytaj
    // binds nothing.
    connect(pole_, &QComboBox::activated, this, [this] { WyborPola(); });
    connect(kolumny_, &QSpinBox::valueChanged, this, [this](int n) {
        if (!czytanie_ && control_)
            projekt_.UstawKolumny(control_, n);
    });
    resize(320, 460);
}

void TfrmInspektorWlasnosci::keyPressEvent(QKeyEvent* e)
{
    // Delete removes the control only when pressed without modifiers and outside a text or number
    // box, where the key has to erase characters. In the other cases it goes to the base class.
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier && GdyUsun &&
        !qobject_cast<QLineEdit*>(focusWidget()) && !qobject_cast<QSpinBox*>(focusWidget())) {
        GdyUsun();
        return;
    }
    QWidget::keyPressEvent(e);
}

// A null control empties the heading and hides the window; any other is read in before the window
// is shown, so old values do not flash up.
void TfrmInspektorWlasnosci::SetControl(QWidget* control)
{
    control_ = control;
    if (!control) {
        naglowek_->clear();
        hide();
        return;
    }
    Czytaj();
    show();
    raise();
}

void TfrmInspektorWlasnosci::Odswiez()
{
    if (control_)
        Czytaj();
}

// Fills the fields from the description of the control. A control without a description leaves
// them as they were, and the return comes before the flag is set, so the flag cannot stay on.
void TfrmInspektorWlasnosci::Czytaj()
{
    const TOpisKontrolki* o = projekt_.Opis(control_);
    if (!o)
        return;
    using R = TRodzajKontrolki;
    // Without the flag the first setValue would already move the control. Going from one at x 10,
    // y 20 to one at x 200, y 60, setting the top box to 60 would call ZmianaPolozenia with x
    // still 10 and shift the new control there.
    czytanie_ = true;
    naglowek_->setText(Q(projekt_.Tytul(control_)));
    const bool etykieta = o->rodzaj == R::Etykieta;
    etPole_->setVisible(!etykieta);
    pole_->setVisible(!etykieta);
    etTekst_->setVisible(etykieta);
    tekst_->setVisible(etykieta);
    autoSize_->setVisible(etykieta);
    etKolumny_->setVisible(o->rodzaj == R::Przelacznik);
    kolumny_->setVisible(o->rodzaj == R::Przelacznik);
    wyrownanie_->setVisible(etykieta || o->rodzaj == R::Uwagi);
    opisWskaznika_->setVisible(o->rodzaj == R::Wskaznik);
    gora_->setValue(control_->y());
    lewo_->setValue(control_->x());
    wysokosc_->setValue(control_->height());
    szerokosc_->setValue(control_->width());
    if (etykieta) {
        tekst_->setText(Q(o->caption));
        autoSize_->setChecked(o->autoSize);
        // Set here as well as in the toggled handler, since setChecked sends no signal when the
        // box already has that state, for example on returning to an automatic label from a
        // control that had unlocked the sizes.
        wysokosc_->setEnabled(!o->autoSize);
        szerokosc_->setEnabled(!o->autoSize);
    } else {
        wysokosc_->setEnabled(true);
        szerokosc_->setEnabled(true);
        pole_->clear();
        // The first, blank row has key 0 and stands for no field.
        pole_->addItem(QString(), QVariant::fromValue<qlonglong>(0));
        // The list is rebuilt for each control, as the fields on offer depend on its kind.
        for (const TPojecieFormatki& p : projekt_.Pojecia())
            if (PasujeDoRodzaju(o->rodzaj, p.Typ()))
                pole_->addItem(Q(p.ident + "=" + p.nazwa), QVariant::fromValue<qlonglong>(p.klucz));
        // findData gives -1 for a key that is not in the list, and max turns that into row 0, the
        // blank one.
        pole_->setCurrentIndex(std::max(0, pole_->findData(QVariant::fromValue<qlonglong>(o->pojecie))));
    }
    // The box starts at 1, so a stored count of 0 is shown as 1.
    kolumny_->setValue(std::max(1, o->columns));
    // Qt ignores setChecked(false) on the checked button of an exclusive group; the one call with
    // true clears the others. For code 2 the first two calls change nothing or are ignored, and
    // the third moves the mark to the centre.
    doLewej_->setChecked(o->alignment == 0);
    doPrawej_->setChecked(o->alignment == 1);
    centralnie_->setChecked(o->alignment == 2);
    zLewej_->setChecked(o->alignment == 0);
    // This pair has no centre, so any code other than 0 shows as right.
    zPrawej_->setChecked(o->alignment != 0);
    czytanie_ = false;
}

void TfrmInspektorWlasnosci::ZmianaPolozenia()
{
    if (czytanie_ || !control_)
        return;
    const QRect g(lewo_->value(), gora_->value(), szerokosc_->value(), wysokosc_->value());
    // Returning on an equal rectangle keeps the design from being marked as changed when nothing
    // moved.
    if (g == control_->geometry())
        return;
    control_->setGeometry(g);
    // Called after setGeometry, so that it works from the new rectangle.
    projekt_.DopasujCien();
    projekt_.SetZmieniony(true);
}

void TfrmInspektorWlasnosci::WyborPola()
{
    if (czytanie_ || !control_)
        return;
    // The blank row passes key 0. The heading is read afterwards, so it reflects the new binding.
    projekt_.Powiaz(control_, pole_->currentData().toLongLong());
    naglowek_->setText(Q(projekt_.Tytul(control_)));
}

} // namespace qel
