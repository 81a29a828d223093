// The invoice form template's external form module: connected at the
// form's first installation by the form's name, its events become items at
// the end of the form's pop-up menu, enabled while a new specification line
// may be made; an item raises its event with the form's dictionaries, its
// classification and its period; clearing the form raises "WYCZYSC".
#include "tmpFakturyZakupy.h"

#include "OpisyDefinicji.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFormExt.h"
#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "oFinanse.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>

#include <cmath>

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
    // The module's items make the menu taller than the office's screen:
    // its rows are drawn closer together.
    menuFormy_->setStyleSheet("QMenu::item { padding: 0px 24px 0px 24px; } QMenu::separator { height: 3px; }");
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

bool TfrmFakturyZakupyTemplate::WywolanieZewnetrzne(const std::string& nazwa, const std::string& argumenty)
{
    // The module freezes the line controls while it works and lets them
    // go; "DEKRETUJDOKUMENT" only lets them go (the module's lines post
    // with their own flag).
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
    if (polecenie == "UTWORZSPECYFIKACJE")
        return UtworzSpecyfikacjeModulu(argumenty);
    return false;
}

void TfrmFakturyZakupyTemplate::ZwolnijBlokadySpecyfikacji()
{
    if (!FdmSprzedazZakupy)
        return;
    for (; FBlokadySpecyfikacji > 0; --FBlokadySpecyfikacji)
        FdmSprzedazZakupy->SpecyfikacjaFaktury.EnableControls();
}

bool TfrmFakturyZakupyTemplate::UtworzSpecyfikacjeModulu(const std::string& argumenty)
{
    // The values as the module typed them: whole numbers, Booleans, texts.
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(argumenty));
    if (!json.isArray())
        return false;
    std::vector<WartoscModulu> wartosci;
    for (const QJsonValue& v : json.array()) {
        if (v.isBool())
            wartosci.emplace_back(v.toBool());
        else if (v.isString())
            wartosci.emplace_back(v.toString().toStdString());
        else if (v.isDouble() && std::floor(v.toDouble()) == v.toDouble() && std::fabs(v.toDouble()) < 9.0e15)
            wartosci.emplace_back(static_cast<std::int64_t>(v.toDouble()));
        else
            return false;
    }
    const TOpisDefDokksiegowego* d = OpisDefDokksiegowego;
    const std::optional<LiniaModulu> linia = LiniaZModulu(wartosci, d ? d->DomyslnaStawkaVAT : std::string());
    TQelClientDataSet& h = Naglowek();
    if (!linia || !dmDokumentyKsiegowe() || !h.Active() || h.IsEmpty() || Editing(FdmSprzedazZakupy->SpecyfikacjaFaktury))
        return false;
    // In the form's own transaction: the line and its posting are kept or
    // rolled back together.
    auto* akcja = static_cast<TQelDBAction*>(Akcja("actSpcModulu"));
    bool zapisano = false;
    akcja->InsideTransaction = [this, &linia, &zapisano](TQelDBAction&) {
        TdmSprzedazZakupy& m = *FdmSprzedazZakupy;
        TQelClientDataSet& s = m.SpecyfikacjaFaktury;
        m.NowaPozSpecyfikacji(0, true);
        s.QelCalculateEnable();
        ZastosujPola(linia->Pola);
        const TRekordSpecyfikacji przed = m.RekordSpecyfikacji();
        m.SpecyfikacjaFakturyZapisz();
        if (linia->Dekretuj) {
            TOpisDefDokksiegowego* definicja = m.OpisDefDokksiegowego();
            if (!definicja)
                throw Error("Brak definicji dokumentu księgowego");
            definicja->WyczyscKsiegowania(true);
            TRekordSpecyfikacji po;
            m.SpecyfikacjaDoRekordu(po);
            m.DekretujSpecyfikacje(-1, przed, SlownikDekretacji());
            m.DekretujSpecyfikacje(1, po, SlownikDekretacji());
            dmDokumentyKsiegowe()->Dekretuj(*definicja, 0, false);
        }
        zapisano = true;
    };
    akcja->AfterRollback = [this](TQelDBAction&) { FdmSprzedazZakupy->SpecyfikacjaFakturyAnuluj(); };
    akcja->Execute();
    akcja->InsideTransaction = nullptr;
    akcja->AfterRollback = nullptr;
    UpdateFormState();
    return zapisano;
}

} // namespace qel
