/*
 * Shows the current order of a visit with its prepayment and lets the desk change the amount.
 * Install takes the visit object from ParamObject, fills the read-only fields and remembers the
 * starting amount. OK runs Zatwierdz, which parses the typed text and hands both the old and the
 * new amount to ZapiszPrzedplate. Install must come first, because Zatwierdz relies on the object
 * and the amount it stored.
 */
#include "dlgPrzedplataZaWizyte.h"

#include "QelActions.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "ZleceniaGrafiku.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"

#include <QFormLayout>
#include <QLineEdit>

namespace qel {

TdlgPrzedplataZaWizyte::TdlgPrzedplataZaWizyte(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("TdlgPrzedplataZaWizyte");
    setWindowTitle(QString::fromUtf8(kTytul));
    auto* formularz = new QFormLayout;
    DataLayout()->addLayout(formularz);
    DataLayout()->addStretch(1);
    edPacjent_ = Pole("Pacjent", "edPacjent", true);
    edGdzie_ = Pole("Gdzie", "edGdzie", true);
    edDoKogo_ = Pole("Do kogo", "edDoKogo", true);
    edNaKiedy_ = Pole("Na kiedy", "edNaKiedy", true);
    Kwota = Pole("Kwota", "Kwota", false);
    for (const auto& [etykieta, pole] : {std::pair{"Pacjent", edPacjent_}, std::pair{"Gdzie", edGdzie_},
                                         std::pair{"Do kogo", edDoKogo_}, std::pair{"Na kiedy", edNaKiedy_},
                                         std::pair{"Kwota", Kwota}})
        formularz->addRow(QString::fromUtf8(etykieta), pole);
    // The save hangs on the OK action itself, so an error in Zatwierdz comes out of that action.
    acnOK->OnExecute = [this](TQelAction&) { Zatwierdz(); };
    resize(480, 240);
}

QLineEdit* TdlgPrzedplataZaWizyte::Pole(const char* etykieta, const char* nazwa, bool tylkoDoOdczytu)
{
    auto* e = new QLineEdit(DataArea());
    e->setObjectName(nazwa);
    // The visible caption is a separate label in the form layout; this gives the field itself the
    // same name for assistive tools.
    e->setAccessibleName(QString::fromUtf8(etykieta));
    e->setReadOnly(tylkoDoOdczytu);
    return e;
}

void TdlgPrzedplataZaWizyte::Install()
{
    if (!Installed()) {
        FobjPrzychodni = dynamic_cast<TobjPrzychodni*>(ParamObject);
        if (!FobjPrzychodni)
            throw Error("Brak obiektu wizyty");
    }
    // Read at each Install, so a reopened dialog shows the order that is current then.
    TQelClientDataSet& zlecenia = FobjPrzychodni->dmZlecenia().Zlecenia;
    if (!zlecenia.Active() || zlecenia.IsEmpty())
        throw Error("Brak zlecenia");
    const Variant przedplata = zlecenia.FieldByName("PRZEDPLATA").Value();
    // A null prepayment counts as zero, with the same two decimal places as a stored one.
    FPoczKwota = przedplata.IsNull() ? Decimal(0, 2) : przedplata.AsDecimal(2);
    FKoncowaKwota = Decimal(0, 2);
    edPacjent_->setText(QString::fromStdString(FieldTextIfPresent(FobjPrzychodni->dmPacjenci().Pacjenci, "NazwImie")));
    edGdzie_->setText(QString::fromStdString(FieldTextIfPresent(zlecenia, "wyk_NazwaZakladu")));
    edDoKogo_->setText(QString::fromStdString(FieldTextIfPresent(zlecenia, "Do_OsobyNazwImie")));
    const DataSetField& naKiedy = zlecenia.FieldByName("NA_KIEDY");
    // In this format nn is minutes, as mm is already the month: seven past two in the afternoon
    // gives 14:07. A null time leaves the field empty.
    edNaKiedy_->setText(naKiedy.IsNull() ? QString()
                                         : QString::fromStdString(FormatDateTime("dd-mm-yyyy hh:nn", naKiedy.AsDateTime())));
    // KwotaPrzedplaty later parses this text, so the two functions must agree on the format.
    Kwota->setText(QString::fromStdString(TekstKwotyPrzedplaty(FPoczKwota)));
    TdlgDialogs::Install();
}

void TdlgPrzedplataZaWizyte::Zatwierdz()
{
    // A wrong number keeps the dialog open with the text typed.
    FKoncowaKwota = KwotaPrzedplaty(Kwota->text().toStdString());
    TQelClientDataSet& zlecenia = FobjPrzychodni->dmZlecenia().Zlecenia;
    Przedplata p;
    // The keys are read from the row current at OK, while FPoczKwota dates from Install; the data
    // set must stay on the same order in between.
    p.Zlecenie = zlecenia.FieldByName("KLUCZ").AsInteger();
    p.Pacjent = FobjPrzychodni->Pacjent();
    p.Osoba = zlecenia.FieldByName("DO_KOGO").AsInteger();
    p.Zaklad = zlecenia.FieldByName("WYK_ZAKLAD").AsInteger();
    p.Czas = Now();
    ZapiszPrzedplate(*dmSystem(), p, FPoczKwota, FKoncowaKwota);
}

void ZarejestrujPrzedplateZaWizyte()
{
    // A second call leaves the existing registration alone.
    if (!DialogFactoryRegistered("TdlgPrzedplataZaWizyte"))
        RegisterDialogFactory("TdlgPrzedplataZaWizyte", [] { return new TdlgPrzedplataZaWizyte(); });
}

} // namespace qel
