#include "StronaNiedostepna.h"

#include "QelNiedostepne.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qel {

StronaNiedostepna::StronaNiedostepna(const std::string& tytul, const std::string& co, QWidget* parent)
    : TqelForm(parent)
{
    setWindowTitle(QString::fromStdString(tytul));
    auto* l = new QVBoxLayout(this);
    auto* tekst = new QLabel(QString::fromStdString(TekstFunkcjiNiedostepnej(co)), this);
    tekst->setObjectName("lbNiedostepne");
    l->addWidget(tekst);
    l->addStretch();
    SetUserState("SEEK", true);
}

} // namespace qel
