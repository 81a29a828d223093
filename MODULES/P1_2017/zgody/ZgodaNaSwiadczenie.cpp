#include "ZgodaNaSwiadczenie.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelXmlText.h"

#include <vector>

namespace qel::p1 {

void TXMLOswiadczeniaDoWyboruType::AfterConstruction()
{
    RegisterChildNode<TXMLOswiadczenieType>("v20:oswiadczenie");
    FOswiadczenie = CreateCollection<TXMLOswiadczenieTypeList>("v20:oswiadczenie");
}

void TXMLTrescZgodyType::AfterConstruction()
{
    RegisterChildNode<TXMLOswiadczeniaDoWyboruType>("v20:oswiadczeniaDoWyboru");
    RegisterChildNode<TXMLPracownikMedycznyType>("v20:pracownikMedyczny");
}

TXMLTrescZgodyType* GetTrescZgody(TXMLDocument& doc, const std::string& przestrzen)
{
    const bool nowy = !doc.HasDocumentElement();
    TXMLTrescZgodyType* root = doc.GetDocBinding<TXMLTrescZgodyType>("v20:trescZgody");
    if (nowy)
        root->DeclareNamespace("v20", przestrzen);
    return root;
}

namespace {

void ZamienWszystko(std::string& s, const std::string& from, const std::string& to)
{
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

} // namespace

std::string UtworzXMLZgody(const DokZgody& d, const PodmiotZgody& podmiot, const std::string& przestrzen, TDateTime dzis)
{
    if (Trim(d.Tytul).empty() || Trim(d.PacOpisZabiegu).empty() || Trim(d.PacTrescZgody).empty())
        throw Error(kBrakTresciZgody);
    TXMLDocument doc;
    doc.Clear();
    TXMLTrescZgodyType* root = GetTrescZgody(doc, przestrzen);
    root->Set_tytulZgody(d.Tytul);
    root->Set_dataWystawienia(DateTimeToIsoUtc("+", ":", d.DataWyst));
    root->Set_idSwiadczeniobiorcyOIDRoot(d.PacRoot);
    root->Set_idSwiadczeniobiorcyOIDExt(d.PacExt);
    root->Set_imieSwiadczeniobiorcy(d.PacImie);
    root->Set_nazwiskoSwiadczeniobiorcy(d.PacNazwisko);
    root->Set_dataUrodzeniaSwiadczeniobiorcy(FormatDateTime("yyyy-mm-dd", d.PacDatUr));
    std::vector<std::string> linie;
    if (!Trim(d.PacICD10).empty())
        linie.push_back(d.PacICD10 + " : " + d.PacICD10_opis);
    if (!Trim(d.PacRozpoznanie).empty())
        linie.push_back(d.PacRozpoznanie);
    if (!linie.empty()) {
        std::string t;
        for (const auto& l : linie)
            t += l + "\r\n";
        root->Set_opisRozpoznania(t);
    }
    root->Set_opisZabiegu(d.PacOpisZabiegu);
    if (d.PacDataZabiegu > 0 && DateOf(dzis) <= DateOf(d.PacDataZabiegu))
        root->Set_dataPlanowanegoZabiegu(FormatDateTime("yyyy-mm-dd", d.PacDataZabiegu));
    root->Set_idPodmiotuSwiadczeniodawcyOIDRoot(podmiot.root);
    root->Set_idPodmiotuSwiadczeniodawcyOIDExt(podmiot.ext);
    root->Set_nazwaPodmiotuSwiadczeniodawcy(podmiot.nazwa);
    root->Set_trescZgody(d.PacTrescZgody);
    const std::string* tresci[] = {&d.OswTresc1, &d.OswTresc2, &d.OswTresc3};
    if (!d.OswTresc1.empty() || !d.OswTresc2.empty() || !d.OswTresc3.empty()) {
        TXMLOswiadczeniaDoWyboruType* grupa = root->Get_oswiadczeniaDoWyboru();
        grupa->Set_typOswiadczeniaDoWyboru(d.OswTyp);
        for (int n = 0; n < 3; ++n) {
            if (tresci[n]->empty())
                continue;
            TXMLOswiadczenieType* o = grupa->Get_oswiadczenie()->Add();
            o->Set_identyfikatorOswiadczenia(std::to_string(n + 1));
            o->Set_trescOswiadczenia(*tresci[n]);
            o->Set_czyWybrano("false");
        }
    }
    if (!d.PracDane.empty()) {
        TXMLPracownikMedycznyType* p = root->Get_pracownikMedyczny();
        p->Set_danePracownikaMedycznego(d.PracDane);
        p->Set_idPracownikaMedycznegoOIDRoot(d.PracRoot);
        p->Set_idPracownikaMedycznegoOIDExt(d.PracExt);
        p->Set_typPracownikaMedycznego(d.PracTyp);
    }
    std::string t = doc.SaveToXML();
    // The declaration names its encoding right after the version.
    const std::size_t decl = t.find("<?xml");
    if (decl != std::string::npos && t.find("encoding=", decl) > t.find("?>", decl)) {
        const std::size_t v = t.find("version=\"1.0\"", decl);
        if (v != std::string::npos)
            t.insert(v + 13, " encoding=\"UTF-8\"");
    }
    ZamienWszystko(t, " xmlns=\"\"", "");
    ZamienWszystko(t, "xmlns=\"\"", "");
    ZamienWszystko(t, "><", ">\r\n<");
    return t;
}

namespace {

// The text of an element: the start tag with the prefix and no attributes,
// else with attributes, up to the end tag; then the plain name the same way.
std::string Element(const std::string& t, const std::string& prefix, const std::string& name)
{
    auto szukaj = [&](const std::string& q) -> std::string {
        std::size_t start = std::string::npos;
        std::size_t p = t.find("<" + q + ">");
        if (p != std::string::npos) {
            start = p + q.size() + 2;
        } else {
            p = t.find("<" + q + " ");
            if (p != std::string::npos) {
                const std::size_t gt = t.find('>', p);
                if (gt != std::string::npos && t[gt - 1] != '/')
                    start = gt + 1;
            }
        }
        if (start == std::string::npos)
            return {};
        const std::size_t end = t.find("</" + q + ">", start);
        return end == std::string::npos ? std::string() : t.substr(start, end - start);
    };
    std::string v = prefix.empty() ? std::string() : szukaj(prefix + ":" + name);
    if (v.empty())
        v = szukaj(name);
    return XmlUnescape(v);
}

// The prefix of the document: between the "<" before the first ":trescZgody" and the colon.
bool Prefiks(const std::string& t, std::string& prefix)
{
    const std::size_t p = t.find(":trescZgody");
    if (p == std::string::npos)
        return false;
    const std::size_t lt = t.rfind('<', p);
    prefix = lt == std::string::npos ? std::string() : t.substr(lt + 1, p - lt - 1);
    if (!prefix.empty() && prefix[0] == '/')
        prefix.erase(0, 1);
    return true;
}

struct Oswiadczenia {
    std::string tresc[3];
    bool wybrano[3] = {false, false, false};
};

Oswiadczenia CzytajOswiadczenia(std::string t, const std::string& prefix)
{
    Oswiadczenia o;
    const std::string open = "<" + (prefix.empty() ? std::string() : prefix + ":") + "oswiadczenie";
    const std::string close = "</" + (prefix.empty() ? std::string() : prefix + ":") + "oswiadczenie>";
    for (int i = 0; i < 3; ++i) {
        o.tresc[i] = Element(t, prefix, "trescOswiadczenia");
        o.wybrano[i] = UpperCase(Trim(Element(t, prefix, "czyWybrano"))) == "TRUE";
        std::size_t s = t.find(open + ">");
        if (s == std::string::npos)
            s = t.find(open + " ");
        if (s == std::string::npos)
            break;
        const std::size_t e = t.find(close, s);
        if (e == std::string::npos)
            break;
        t.erase(s, e + close.size() - s);
    }
    return o;
}

} // namespace

bool PokazDokumentZgody(const std::string& t, WyslanyDokZgody& out)
{
    out = {};
    std::string prefix;
    if (!Prefiks(t, prefix))
        return false;
    out.Tytul = Element(t, prefix, "tytulZgody");
    const std::string wyst = Trim(Element(t, prefix, "dataWystawienia"));
    out.DataWyst = wyst.empty() ? 0 : IsoToDateTime(wyst, 0);
    out.PacRozpoznanie = Element(t, prefix, "opisRozpoznania");
    out.PacOpisZabiegu = Element(t, prefix, "opisZabiegu");
    out.PacDataZabiegu = TextToDateYMD(Trim(Element(t, prefix, "dataPlanowanegoZabiegu")), true);
    out.PacTrescZgody = Element(t, prefix, "trescZgody");
    out.PracDane = Element(t, prefix, "typPracownikaMedycznego") + " : " + Element(t, prefix, "danePracownikaMedycznego");
    out.OswTyp = Element(t, prefix, "typOswiadczeniaDoWyboru");
    const Oswiadczenia o = CzytajOswiadczenia(t, prefix);
    out.OswTresc1 = o.tresc[0];
    out.OswTresc2 = o.tresc[1];
    out.OswTresc3 = o.tresc[2];
    out.OswWybrano1 = o.wybrano[0];
    out.OswWybrano2 = o.wybrano[1];
    out.OswWybrano3 = o.wybrano[2];
    return true;
}

bool PrzepiszDokumentZgody(const std::string& t, DokZgody& out)
{
    std::string prefix;
    if (!Prefiks(t, prefix))
        return false;
    out.Tytul = Element(t, prefix, "tytulZgody");
    out.PacRozpoznanie = Element(t, prefix, "opisRozpoznania");
    out.PacOpisZabiegu = Element(t, prefix, "opisZabiegu");
    out.PacTrescZgody = Element(t, prefix, "trescZgody");
    out.OswTyp = Element(t, prefix, "typOswiadczeniaDoWyboru");
    const Oswiadczenia o = CzytajOswiadczenia(t, prefix);
    out.OswTresc1 = o.tresc[0];
    out.OswTresc2 = o.tresc[1];
    out.OswTresc3 = o.tresc[2];
    return true;
}

std::string TytulDokumentuZgody(const std::string& t)
{
    const std::string open = "<v20:tytulZgody>";
    const std::size_t p = t.find(open);
    if (p == std::string::npos)
        return {};
    const std::size_t e = t.find("</v20:tytulZgody>", p);
    return e == std::string::npos ? std::string() : XmlUnescape(t.substr(p + open.size(), e - p - open.size()));
}

} // namespace qel::p1
