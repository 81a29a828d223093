// The invoice form template's external form module: connected at the
// form's first installation by the form's name, its events become items at
// the end of the form's pop-up menu, enabled while a new specification line
// may be made; an item raises its event with the form's dictionaries, its
// classification and its period; clearing the form raises "WYCZYSC".
#include "tmpFakturyZakupy.h"

#include "QelControls.h"
#include "QelFormExt.h"
#include "QelText.h"
#include "dSprzedazZakupy.h"
#include "oFinanse.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>

namespace qel {

namespace {

std::string Tekst(const std::vector<std::string>& linie)
{
    std::string t;
    for (const std::string& l : linie)
        t += l + "\r\n";
    return t;
}

int Wartosc(const QComboBox* c) { return c && c->currentIndex() >= 0 ? c->currentData().toInt() : 0; }

} // namespace

void TfrmFakturyZakupyTemplate::PodlaczModulZewnetrzny()
{
    FExtEventList.clear();
    const std::vector<std::string> zdarzenia = FormExtInstall(
        UpperCase(objectName().toStdString()), this, objFinanse(), nullptr,
        [this](const std::string& nazwa, const std::string& argumenty) {
            try {
                return std::string(WywolanieZewnetrzne(nazwa, argumenty) ? "true" : "false");
            } catch (const std::exception&) {
                return std::string("false");
            }
        });
    FModulZewnetrzny = !zdarzenia.empty();
    if (!FModulZewnetrzny)
        return;
    menuFormy_->addSeparator();
    int i = 0;
    for (const std::string& wpis : zdarzenia) {
        ZdarzenieZewnetrzne z;
        const std::size_t rowna = wpis.find('=');
        z.Nazwa = Trim(wpis.substr(0, rowna));
        z.Tekst = rowna == std::string::npos ? z.Nazwa : Trim(wpis.substr(rowna + 1));
        z.Pozycja = menuFormy_->addAction(QString::fromStdString(z.Tekst));
        z.Pozycja->setObjectName(QString("menu%1").arg(i));
        z.Pozycja->setData(i);
        z.Pozycja->setEnabled(false);
        connect(z.Pozycja, &QAction::triggered, this, [this, i] { RunHandler([this, i] { ExtEvent(i); }); });
        FExtEventList.push_back(z);
        ++i;
    }
}

void TfrmFakturyZakupyTemplate::ExtEvent(int i)
{
    if (i < 0 || i >= static_cast<int>(FExtEventList.size()))
        return;
    DictionaryBinding stawki;
    stawki.Dictionary = "ProcentyVat";
    stawki.Group = std::to_string(Rok());
    std::vector<std::string> linieStawek;
    for (const DictionaryItem& s : stawki.Load())
        linieStawek.push_back(s.key + "=" + s.text);
    // The texts first, then the two numbers.
    std::vector<std::string> teksty{Tekst(FSlownikCennikow), Tekst(linieStawek)};
    for (const auto& s : FSlownikiKlasyfikacji)
        teksty.push_back(Tekst(s));
    for (TQelDBComboBox* c : klasyfikacja_)
        teksty.push_back(c->GetValue());
    Args wartosci;
    wartosci.reserve(teksty.size() + 2);
    for (std::string& t : teksty)
        wartosci.emplace_back(std::in_place_type<std::string>, std::move(t));
    wartosci.emplace_back(std::in_place_type<int>, Wartosc(ORok_));
    wartosci.emplace_back(std::in_place_type<int>, Wartosc(OMiesiac_));
    FormExtCall(this, FExtEventList[static_cast<std::size_t>(i)].Nazwa, wartosci);
}

bool TfrmFakturyZakupyTemplate::WywolanieZewnetrzne(const std::string& nazwa, const std::string&)
{
    // The module freezes the line controls while it works and
    // lets them go; the lines it makes come with the form's line actions.
    const std::string polecenie = UpperCase(nazwa);
    TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
    if (polecenie == "BLOKUJSPECYFIKACJE") {
        s.DisableControls();
        ++FBlokadySpecyfikacji;
        return true;
    }
    if (polecenie == "ODBLOKUJSPECYFIKACJE" || polecenie == "DEKRETUJDOKUMENT") {
        if (FBlokadySpecyfikacji > 0) {
            --FBlokadySpecyfikacji;
            s.EnableControls();
        }
        return true;
    }
    return false;
}

} // namespace qel
