/*
 * Turns the text of a number file into pools. UkladPlikuNumerowRecept picks the layout from the
 * raw text, then CzytajPlikNumerowRecept parses the XML and walks that layout's elements. Blok
 * checks a pair of end numbers and either returns a range or leaves a message in Pominiete, so a
 * refused block does not stop the rest. Layouts A and B send their ranges through
 * ScalZakresyNumerow; layout C holds one range and goes straight to Dodaj. A structure or count
 * that does not fit throws, and no result is returned.
 */
#include "PlikNumerowRecept.h"

#include "PrzydzialNumerowRecept.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelXmlBinding.h"

#include <optional>

namespace qel {

namespace {

constexpr const char* kNieRozpoznano = "Nie rozpoznano struktury pliku";
constexpr const char* kNiezgodnosc = "Niezgodność w numeracji recept";

// 2 leading digits + 2 of the branch + 16 of the serial + 1 of the type.
constexpr std::size_t kDlugoscNumeru = 21;

// The block of the file from `od` to `do_` (its element on `linia`): its
// range, or nothing with the reason it makes no pool in `pominiete`.
std::optional<ZakresNumerowRecept> Blok(const std::string& od, const std::string& do_, int linia,
                                        std::vector<std::string>& pominiete)
{
    const std::string poczatek = "Blok numerów recept w wierszu " + std::to_string(linia) + " pominięty: ";
    // The length is checked before the cut, so that both numbers have all their parts and
    // PodzielNumerRecepty does not hand an empty serial to ToInt64.
    for (const std::string& n : {Trim(od), Trim(do_)})
        if (n.size() != kDlugoscNumeru) {
            pominiete.push_back(poczatek + "numer recepty \"" + n + "\" ma " + std::to_string(n.size()) +
                                " znaków zamiast " + std::to_string(kDlugoscNumeru));
            return std::nullopt;
        }
    const NumerReceptyZPliku a = PodzielNumerRecepty(od);
    const NumerReceptyZPliku b = PodzielNumerRecepty(do_);
    if (a.Oddzial != b.Oddzial) {
        pominiete.push_back(poczatek + "początek i koniec zakresu należą do różnych oddziałów NFZ (" + a.Oddzial +
                            " i " + b.Oddzial + ")");
        return std::nullopt;
    }
    if (a.Poczatek != b.Poczatek || a.Typ != b.Typ) {
        pominiete.push_back(poczatek + "początek i koniec zakresu są numerami różnego rodzaju (" + a.Poczatek + "/" +
                            a.Typ + " i " + b.Poczatek + "/" + b.Typ + ")");
        return std::nullopt;
    }
    if (a.Numer <= 0 || b.Numer <= 0) {
        pominiete.push_back(poczatek + "numer " + std::to_string(a.Numer <= 0 ? a.Numer : b.Numer) +
                            " nie jest numerem recepty (zerowy lub ujemny)");
        return std::nullopt;
    }
    // Equal ends pass: a block of one number is still a range here, as a neighbouring block may
    // extend it in ScalZakresyNumerow.
    if (b.Numer < a.Numer) {
        pominiete.push_back(poczatek + "numer końcowy " + std::to_string(b.Numer) + " jest mniejszy od początkowego " +
                            std::to_string(a.Numer));
        return std::nullopt;
    }
    return ZakresNumerowRecept{a.Poczatek, a.Oddzial, a.Typ, a.Numer, b.Numer};
}

// A pool of at least two numbers, else none.
void Dodaj(std::vector<ZakresNumerowRecept>& pule, const ZakresNumerowRecept& z)
{
    // The first test drops the empty starting range of ScalZakresyNumerow (0 to 0), the second a
    // range of one number.
    if (z.Od > 0 && z.Do > z.Od)
        pule.push_back(z);
}

} // namespace

NumerReceptyZPliku PodzielNumerRecepty(const std::string& numer)
{
    // "010700000000000012348" gives leading digits 01, branch 07, serial 1234 and type 8. The size
    // tests keep substr from starting past the end, which would throw.
    const std::string n = Trim(numer);
    NumerReceptyZPliku p;
    p.Poczatek = n.substr(0, 2);
    p.Oddzial = n.size() > 2 ? n.substr(2, 2) : std::string();
    p.Numer = xmlvalue::ToInt64(n.size() > 4 ? n.substr(4, 16) : std::string());
    p.Typ = n.size() > 20 ? n.substr(20, 1) : std::string();
    return p;
}

std::vector<ZakresNumerowRecept> ScalZakresyNumerow(const std::vector<ZakresNumerowRecept>& odczytane,
                                                    const std::string& domyslnyOddzial)
{
    std::vector<ZakresNumerowRecept> pule;
    ZakresNumerowRecept biezacy{"01", domyslnyOddzial, "8", 0, 0};
    for (const ZakresNumerowRecept& z : odczytane) {
        // Blocks 1-50, 51-100 and 200-300 of one kind give the pools 1-100 and 200-300. The
        // comparison is with the range just before, so order matters: 51-100 followed by 1-50
        // stays two pools.
        const bool dalej = z.Poczatek == biezacy.Poczatek && z.Oddzial == biezacy.Oddzial && z.Typ == biezacy.Typ &&
                           z.Od == biezacy.Do + 1;
        if (!dalej) {
            Dodaj(pule, biezacy);
            biezacy = {z.Poczatek, z.Oddzial, z.Typ, 0, 0};
        }
        if (biezacy.Od == 0)
            biezacy.Od = z.Od;
        biezacy.Do = z.Do;
    }
    Dodaj(pule, biezacy);
    return pule;
}

UkladPlikuNumerow UkladPlikuNumerowRecept(const std::string& t)
{
    auto ma = [&](const char* s) { return t.find(s) != std::string::npos; };
    // Layout A is tested first, since its root is a "komunikat" too and could pass for B. The tags
    // are sought without their closing bracket, so attributes may follow.
    if (ma("typ=\"NR_REC\""))
        return UkladPlikuNumerow::A;
    if (ma("<komunikat") && ma("<bloczki"))
        return UkladPlikuNumerow::B;
    if (ma("<recepty") && ma("<lekarz"))
        return UkladPlikuNumerow::C;
    throw Error(kNieRozpoznano);
}

PlikNumerowRecept CzytajPlikNumerowRecept(const std::string& tekst, const std::string& domyslnyOddzial)
{
    PlikNumerowRecept wynik;
    wynik.Uklad = UkladPlikuNumerowRecept(tekst);
    TXMLDocument doc;
    doc.LoadFromXML(tekst);
    std::vector<ZakresNumerowRecept> zakresy;
    switch (wynik.Uklad) {
    case UkladPlikuNumerow::A: {
        if (doc.DocumentElementLocalName() != "komunikat")
            throw Error(kNieRozpoznano);
        TXMLNode* root = doc.DocumentElement();
        const char* nazwa = root->HasChildElement("swiadczeniodawca") ? "swiadczeniodawca"
                            : root->HasChildElement("osoba_upr_ind")  ? "osoba_upr_ind"
                                                                      : nullptr;
        if (!nazwa)
            throw Error(kNieRozpoznano);
        TXMLNode* osoba = root->ChildElement(nazwa)->ChildElement("osoba_upr");
        wynik.NrPrawa = xmlvalue::ToText(osoba->GetAttribute("nr-prawa"));
        for (TXMLNode* z : osoba->ChildElements())
            if (auto r = Blok(xmlvalue::ToText(z->GetAttribute("nr-pocz")), xmlvalue::ToText(z->GetAttribute("nr-konc")),
                              z->Line(), wynik.Pominiete))
                zakresy.push_back(*r);
        wynik.Pule = ScalZakresyNumerow(zakresy, domyslnyOddzial);
        break;
    }
    case UkladPlikuNumerow::B: {
        TXMLWniosekType* w = KomunikatZDokumentu(doc)->Get_wniosek();
        // The doctor is read from "lekarz" or, when its licence number or "pesel" is empty, from
        // "personel". "pesel" is read just so that an empty one fails; a failure in the second
        // place is not caught and ends the read.
        try {
            TXMLLekarzType* l = w->Get_lekarz();
            wynik.NrPrawa = l->Get_nr_prawa();
            (void)l->Get_pesel();
        } catch (const std::exception&) {
            TXMLNode* p = w->ChildElement("personel");
            wynik.NrPrawa = xmlvalue::ToText(p->GetAttribute("nr_prawa"));
            (void)xmlvalue::ToText(p->GetAttribute("pesel"));
        }
        // The count the file gives must be the blocks it holds: a file that
        // lists more or fewer is refused rather than read in part.
        TXMLBloczkiTypeList* b = w->Get_bloczki();
        if (w->Get_liczba_bloczkow() != b->Count())
            throw Error(kNiezgodnosc);
        for (int i = 0; i < b->Count(); ++i)
            if (auto r = Blok(b->Items(i)->Get_nr_recepty_od(), b->Items(i)->Get_nr_recepty_do(), b->Items(i)->Line(),
                              wynik.Pominiete))
                zakresy.push_back(*r);
        wynik.Pule = ScalZakresyNumerow(zakresy, domyslnyOddzial);
        break;
    }
    case UkladPlikuNumerow::C: {
        if (doc.DocumentElementLocalName() != "recepty")
            throw Error(kNieRozpoznano);
        TXMLNode* lekarz = doc.DocumentElement()->ChildElement("lekarz");
        wynik.NrPrawa = xmlvalue::ToText(lekarz->GetAttribute("pr_zawod"));
        std::int64_t ilosc = 0;
        try {
            // A count that cannot be read becomes 0, so that it gets the same message as a count
            // of 0 or below.
            ilosc = xmlvalue::ToInt64(lekarz->GetAttribute("il_rec"));
        } catch (const std::exception&) {
            ilosc = 0;
        }
        if (ilosc <= 0)
            throw Error("Brak danych o ilości recept");
        const std::vector<TXMLNode*> numery = lekarz->ChildElements();
        if (numery.empty())
            throw Error(kNiezgodnosc);
        // Layout C lists the numbers one by one: the first and the last serve as the ends of one
        // block.
        const auto z = Blok(numery.front()->Text(), numery.back()->Text(), numery.front()->Line(), wynik.Pominiete);
        // A refused block is no error here: the result comes back without pools and with the
        // reason in Pominiete.
        if (!z)
            break;
        // A first serial of 1001 and a count of 50 need the last to be 1050.
        if (z->Od + ilosc - 1 != z->Do)
            throw Error(kNiezgodnosc);
        Dodaj(wynik.Pule, *z);
        break;
    }
    }
    return wynik;
}

} // namespace qel
