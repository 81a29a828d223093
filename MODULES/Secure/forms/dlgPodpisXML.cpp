/*
 * Shows an XML document, asks for the kind of signature and a confirmation, and signs it.
 * PodpisDokumentuXML puts the text in the static state behind D() and runs the dialog, whose
 * Install takes it from there and whose Podpisz leaves the signed text in the same place. That
 * state is one for the whole program: each call replaces both documents, while the chosen kind
 * carries over to the next dialog.
 */
#include "dlgPodpisXML.h"

#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "dXMLSecure.h"
#include "rmkXML.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace qel {

namespace {

struct StanDialogu {
    std::string dokument;
    std::string podpisany;
    int rodzaj = 0;
};

StanDialogu& D()
{
    static StanDialogu stan;
    return stan;
}

} // namespace

const std::string& DokumentDoPodpisu() { return D().dokument; }
const std::string& PodpisanyDokument() { return D().podpisany; }
int RodzajPodpisu() { return D().rodzaj; }
// A value other than 1 becomes 0, so 7 or -1 selects the qualified kind.
void UstawRodzajPodpisu(int rodzaj) { D().rodzaj = rodzaj == 1 ? 1 : 0; }

TdlgPodpisXML::TdlgPodpisXML(QWidget* parent) : TdlgDialogs(parent)
{
    setWindowTitle(QStringLiteral("Podpis dokumentu elektronicznego"));
    PanelTytulu = new QLabel(DataArea());
    PanelTytulu->setObjectName("PanelTytulu");
    PanelTytulu->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QFont bold = PanelTytulu->font();
    bold.setBold(true);
    PanelTytulu->setFont(bold);
    xmlDokumentu = new TrmkXML(DataArea());
    xmlDokumentu->setObjectName("xmlDokumentu");
    DataLayout()->addWidget(PanelTytulu);
    DataLayout()->addWidget(xmlDokumentu, 1);

    // The kind of signature sits in the button bar, left of the buttons.
    auto* bar = qobject_cast<QBoxLayout*>(btnOK->parentWidget()->layout()->itemAt(1)->layout());
    auto* kind = new QWidget(this);
    auto* kindLayout = new QHBoxLayout(kind);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->addWidget(new QLabel(QStringLiteral("Rodzaj podpisu :"), kind));
    rbKwalifikowany = new QRadioButton(QStringLiteral("Kwalifikowany"), kind);
    rbKwalifikowany->setObjectName("rbKwalifikowany");
    rbZCzasem = new QRadioButton(QStringLiteral("Z czasem"), kind);
    rbZCzasem->setObjectName("rbZCzasem");
    kindLayout->addWidget(rbKwalifikowany);
    kindLayout->addWidget(rbZCzasem);
    if (bar != nullptr)
        bar->insertWidget(0, kind);
    btnOK->setText(QStringLiteral("Podpisz"));
    acnOK->OnExecute = [this](TQelAction&) { Podpisz(); };
    resize(820, 560);
}

void TdlgPodpisXML::Install()
{
    if (Installed())
        return;
    TdlgDialogs::Install();
    PanelTytulu->setText(QString::fromStdString("  " + ArgsAsString(0)));
    FFileName = ArgsAsString(1);
    FEnveloped = ArgsAsBoolean(2);
    FXML = D().dokument;
    xmlDokumentu->SetXML(FXML);
    // The second condition matters when no server is set: a remembered kind 1 would otherwise
    // check a button the user cannot see.
    rbZCzasem->setVisible(!AdresSerweraZnakowaniaCzasem().empty() || D().rodzaj == 1);
    (D().rodzaj == 1 ? rbZCzasem : rbKwalifikowany)->setChecked(true);
}

void TdlgPodpisXML::Podpisz()
{
    // "No" leaves by exception, so neither the remembered kind nor the signed document is touched.
    if (!AskYesNo("Czy podpisać dokument ?"))
        throw SilentAbort();
    const int rodzaj = rbZCzasem->isChecked() ? 1 : 0;
    // Stored before signing, so the choice is remembered even when the signing fails.
    D().rodzaj = rodzaj;
    if (!PodpiszXML(FXML, OpcjePodpisuDokumentu(rodzaj, FFileName, FEnveloped)))
        throw Error(BladPodpisu());
    D().podpisany = WynikPodpisu();
}

bool PodpisDokumentuXML(const std::string& tytul, const std::string& dokument, const std::string& plik, bool koperta)
{
    // Cleared first, so that after a cancel PodpisanyDokument() is empty and does not return the
    // result of an earlier call.
    D().podpisany.clear();
    D().dokument = dokument;
    FormRef<TdlgPodpisXML> dialog;
    DialogOptions options;
    options.args = {Arg(tytul), Arg(plik), Arg(koperta)};
    options.release = true;
    return ExecuteDialog(dialog, options);
}

} // namespace qel
