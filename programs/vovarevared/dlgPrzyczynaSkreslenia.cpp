/*
 * Lets the user choose a removal reason from a main list, a second list and a free description,
 * the later inputs appearing when the earlier choices call for them. Widocznosc applies those
 * rules after a change in either group. OK turns the inputs into wynik_, and
 * PobierzPrzyczyneSkreslenia runs the dialog and copies that result into its caller's strings.
 */
#include "dlgPrzyczynaSkreslenia.h"

#include "QelActions.h"
#include "QelControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include <memory>

namespace qel {

TdlgPrzyczynaSkreslenia::TdlgPrzyczynaSkreslenia(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("TdlgPrzyczynaSkreslenia");
    setWindowTitle(QString::fromUtf8(kTytul));
    Przyczyna = new TQelRadioGroup(DataArea());
    Przyczyna->setObjectName("Przyczyna");
    Przyczyna->SetCaption("Przyczyna");
    Przyczyna->SetItems(PrzyczynySkreslenia());
    Przyczyna->SetItemIndex(0);
    PrzyczynaInna = new TQelRadioGroup(DataArea());
    PrzyczynaInna->setObjectName("PrzyczynaInna");
    PrzyczynaInna->SetCaption("Przyczyna");
    PrzyczynaInna->SetItems(InnePrzyczynySkreslenia());
    PrzyczynaInna->SetItemIndex(0);
    opis_ = new QWidget(DataArea());
    auto* wiersz = new QHBoxLayout(opis_);
    wiersz->setContentsMargins(0, 0, 0, 0);
    auto* etykieta = new QLabel(QStringLiteral("Opis"), opis_);
    PrzyczynaInnaOpis = new QPlainTextEdit(opis_);
    PrzyczynaInnaOpis->setObjectName("PrzyczynaInnaOpis");
    PrzyczynaInnaOpis->setFixedHeight(60);
    etykieta->setBuddy(PrzyczynaInnaOpis);
    wiersz->addWidget(etykieta, 0, Qt::AlignTop);
    wiersz->addWidget(PrzyczynaInnaOpis, 1);
    DataLayout()->addWidget(Przyczyna);
    DataLayout()->addWidget(PrzyczynaInna);
    DataLayout()->addWidget(opis_);
    DataLayout()->addStretch(1);
    Przyczyna->OnChange = [this](TQelRadioGroup&) { Widocznosc(); };
    PrzyczynaInna->OnChange = [this](TQelRadioGroup&) { Widocznosc(); };
    // The result is built at OK and not on each change. All three inputs are handed over, hidden
    // ones included.
    acnOK->OnExecute = [this](TQelAction&) {
        wynik_ = WybranaPrzyczynaSkreslenia(Przyczyna->ItemIndex(), PrzyczynaInna->ItemIndex(),
                                            PrzyczynaInnaOpis->toPlainText().toStdString());
    };
    // Both groups got index 0 before their OnChange handlers were attached, so the starting
    // visibility has to be set here.
    Widocznosc();
    resize(460, 560);
}

void TdlgPrzyczynaSkreslenia::Widocznosc()
{
    PrzyczynaInna->setVisible(InnaPrzyczynaWidoczna(Przyczyna->ItemIndex()));
    opis_->setVisible(OpisPrzyczynyWidoczny(Przyczyna->ItemIndex(), PrzyczynaInna->ItemIndex()));
}

bool PobierzPrzyczyneSkreslenia(std::string& APrzyczynaInna, std::string& AOpis, std::string& APrzyczyna)
{
    // Emptied before the dialog opens, so that after a cancel the caller does not go on with codes
    // from an earlier call.
    APrzyczynaInna.clear();
    AOpis.clear();
    APrzyczyna.clear();
    auto dlg = std::make_unique<TdlgPrzyczynaSkreslenia>();
    if (!ExecuteDialogInstance(dlg.get(), {}))
        return false;
    const PrzyczynaSkreslenia wynik = dlg->Wynik();
    APrzyczyna = wynik.Przyczyna;
    APrzyczynaInna = wynik.Inna;
    AOpis = wynik.Opis;
    return true;
}

} // namespace qel
