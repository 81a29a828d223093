/*
 * Asks whether data already reported to the NFZ should really be changed, and reduces the answer
 * to a number. Install picks the headline from the first argument, OK stores the state of the
 * checkbox, and ZapytajOZmianyDlaNFZ combines both answers after the dialog closes.
 * ZainstalujPytanieZmianDlaNFZ registers that function as the question to be asked.
 */
#include "dlgZmianyDlaNFZ.h"

#include "oTestyNFZiPodpisu.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

TdlgZmianyDlaNFZ::TdlgZmianyDlaNFZ(QWidget* parent) : TdlgDialogs(parent)
{
    setWindowTitle(QStringLiteral("Potwierdzenie zmiany danych"));
    lblNaglowek = new QLabel(DataArea());
    lblNaglowek->setObjectName("lblNaglowek");
    QFont bold = lblNaglowek->font();
    bold.setBold(true);
    lblNaglowek->setFont(bold);
    lblPytanie = new QLabel(QStringLiteral("Czy chcesz zmienić dane ?"), DataArea());
    lblPytanie->setObjectName("lblPytanie");
    lblUwaga = new QLabel(
        QStringLiteral("Wskazane będzie ponowne wysłanie danych oraz wyliczenie wykonania umowy !"), DataArea());
    lblUwaga->setObjectName("lblUwaga");
    NieDotyczyNFZ = new QCheckBox(QStringLiteral("Zmiany nie dotyczą NFZ"), DataArea());
    NieDotyczyNFZ->setObjectName("NieDotyczyNFZ");
    DataLayout()->addWidget(lblNaglowek);
    DataLayout()->addWidget(lblPytanie);
    DataLayout()->addWidget(lblUwaga);
    DataLayout()->addWidget(NieDotyczyNFZ);
    DataLayout()->addStretch(1);
    btnOK->setText(QStringLiteral("Tak"));
    btnCancel->setText(QStringLiteral("Nie"));
    // The checkbox is copied into ZmianyNieDotyczaNFZ only when the user confirms.
    acnOK->OnExecute = [this](TQelAction&) { btnOKClick(); };
    resize(620, 220);
}

void TdlgZmianyDlaNFZ::Install()
{
    if (Installed())
        return;
    TdlgDialogs::Install();
    // W selects the headline about sent data; every other value, an empty one included, gives the
    // one about settled data.
    lblNaglowek->setText(ArgsAsString(0) == "W" ? QStringLiteral("Dane zostały wysłane do NFZ ! ")
                                                : QStringLiteral("Dane zostały rozliczone z NFZ !"));
}

void TdlgZmianyDlaNFZ::btnOKClick() { ZmianyNieDotyczaNFZ = NieDotyczyNFZ->isChecked(); }

// Returns 0 when the user declines, 1 when the change is confirmed as not concerning the NFZ, and
// 2 when it is confirmed with the box unchecked.
int ZapytajOZmianyDlaNFZ(const std::string& Typ)
{
    FormRef<TdlgZmianyDlaNFZ> dialog;
    DialogOptions options;
    options.args = {Arg(Typ)};
    const bool ok = ExecuteDialog(dialog, options);
    // Read before the delete below, since the flag lives in the dialog.
    const bool nieDotyczy = dialog && dialog->ZmianyNieDotyczaNFZ;
    delete dialog.data();
    if (!ok)
        return 0;
    return nieDotyczy ? 1 : 2;
}

// Has to run before the question is first needed, because it hands over the function pointer.
void ZainstalujPytanieZmianDlaNFZ() { UstawPytanieZmianDlaNFZ(&ZapytajOZmianyDlaNFZ); }

} // namespace qel
