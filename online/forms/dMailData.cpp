/*
 * Lets the user edit the subject and body of a mail and hands the result back through the
 * references of DaneDoMaila. The texts travel in as dialog arguments, Install puts them into the
 * controls, and done copies them on OK into two static strings. DaneDoMaila reads those after the
 * dialog has closed, so it need not touch a form it asked to have released.
 */
#include "dMailData.h"

#include "QelControls.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

namespace qel {

namespace {

// The texts the dialog hands out on OK.
std::string& TematMaila()
{
    static std::string tekst;
    return tekst;
}
std::string& TrescMaila()
{
    static std::string tekst;
    return tekst;
}

} // namespace

TdlgMailData::TdlgMailData(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgMailData");
    setWindowTitle(QStringLiteral("Dane do maila"));
    resize(620, 420);
    auto* wiersz = new QFormLayout;
    Temat = new TQelEdit(DataArea());
    Temat->setObjectName("Temat");
    wiersz->addRow(QStringLiteral("Temat"), Temat);
    DataLayout()->addLayout(wiersz);
    Tresc = new TQelMemo(DataArea());
    Tresc->setObjectName("Tresc");
    Tresc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Tresc->PopupDataAdress = "TrescMailaFaktury";
    DataLayout()->addWidget(Tresc, 1);
    // Enter in the subject goes on to the body instead of closing the dialog.
    Temat->installEventFilter(this);
}

bool TdlgMailData::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Temat && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Covers the main Return key and the keypad Enter. Returning true stops the key here,
        // before the dialog can take it as OK.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Tresc->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return TdlgDialogs::eventFilter(watched, event);
}

void TdlgMailData::Install()
{
    // The order matches o.args in DaneDoMaila: subject first, then body.
    Temat->setText(QString::fromStdString(ArgsAsString(0)));
    Tresc->SetText(ArgsAsString(1));
    TdlgDialogs::Install();
}

void TdlgMailData::done(int result)
{
    if (result == QDialog::Accepted) {
        TematMaila() = Temat->text().toStdString();
        TrescMaila() = Tresc->Text();
    }
    TdlgDialogs::done(result);
}

bool DaneDoMaila(std::string& temat, std::string& tresc, QWidget* master)
{
    FormRef<TdlgMailData> dialog;
    DialogOptions o;
    o.args = {Arg(temat), Arg(tresc)};
    o.masterForm = master;
    o.release = true;
    TematMaila().clear();
    TrescMaila().clear();
    // On a cancel the caller's strings keep their old contents.
    if (!ExecuteDialog(dialog, o))
        return false;
    temat = TematMaila();
    tresc = TrescMaila();
    TematMaila().clear();
    TrescMaila().clear();
    return true;
}

} // namespace qel
