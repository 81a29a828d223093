#include "QelKwoty.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"

#include <cmath>
#include <set>

namespace qel {

namespace {

constexpr const char* kSetki[] = {"", "sto ", "dwieście ", "trzysta ", "czterysta ", "pięćset ",
                                  "sześćset ", "siedemset ", "osiemset ", "dziewięćset "};
constexpr const char* kDziesiatki[] = {"", "", "dwadzieścia ", "trzydzieści ", "czterdzieści ", "pięćdziesiąt ",
                                       "sześćdziesiąt ", "siedemdziesiąt ", "osiemdziesiąt ", "dziewięćdziesiąt "};
constexpr const char* kNascie[] = {"dziesięć ", "jedenaście ", "dwanaście ", "trzynaście ", "czternaście ",
                                   "piętnaście ", "szesnaście ", "siedemnaście ", "osiemnaście ", "dziewiętnaście "};
constexpr const char* kJednosci[] = {"", "jeden ", "dwa ", "trzy ", "cztery ", "pięć ",
                                     "sześć ", "siedem ", "osiem ", "dziewięć "};
// Group words: singular, 2-4, others; index 0 (units) has none.
constexpr const char* kGrupy[][3] = {{"", "", ""},
                                     {"tysiąc ", "tysiące ", "tysięcy "},
                                     {"milion ", "miliony ", "milionów "},
                                     {"miliard ", "miliardy ", "miliardów "}};

constexpr std::int64_t kNajwiekszaSlownie = 999999999999LL;

} // namespace

std::string LiczbaSlownie(std::int64_t Liczba)
{
    if (Liczba < 0 || Liczba > kNajwiekszaSlownie)
        throw Error("Liczba poza zakresem zapisu słownego : " + std::to_string(Liczba));
    std::string tekst;
    for (int grupa = 0; grupa < 4 && Liczba > 0; ++grupa) {
        const int trojka = static_cast<int>(Liczba % 1000);
        Liczba /= 1000;
        const int h = trojka / 100, t = trojka / 10 % 10, u = trojka % 10;
        std::string slowa = kSetki[h];
        if (t >= 2)
            slowa += kDziesiatki[t];
        slowa += t == 1 ? kNascie[u] : kJednosci[u];
        if (grupa > 0 && trojka != 0) {
            if (h == 0 && t == 0 && u == 1)
                slowa += kGrupy[grupa][0];
            else if (u >= 2 && u <= 4 && t != 1)
                slowa += kGrupy[grupa][1];
            else
                slowa += kGrupy[grupa][2];
        }
        tekst = slowa + tekst;
    }
    return tekst;
}

void KwotaSlownie(const std::string& Waluta, std::string& Tekst, const Decimal& Kwota)
{
    Tekst.clear();
    // Whole grosze first, so that 1.995 reads "dwa zł", never "sto gr".
    Decimal grosze = Kwota.Rescaled(2);
    if (grosze.Units() < 0) {
        Tekst = "minus ";
        grosze = grosze.Negated();
    }
    const std::int64_t calosc = grosze.Units() / 100;
    const std::int64_t g = grosze.Units() % 100;
    if (calosc > kNajwiekszaSlownie)
        throw Error("Kwota zbyt duża do zapisu słownego : " + Kwota.ToString());
    Tekst += calosc > 0 ? LiczbaSlownie(calosc) + " " + Waluta + " " : "zero " + Waluta + " ";
    if (Waluta == "zł")
        Tekst += g > 0 ? LiczbaSlownie(g) + "gr" : std::string("zero gr");
    else if (g > 0)
        Tekst += std::to_string(g) + "/100";
}

void LiczbaZKropka(bool Zaokraglij, std::string& Tekst, double Liczba)
{
    // Seven decimals at most; trailing zeros go down to the one that stays.
    std::string s = Decimal::FromDouble(Liczba, Zaokraglij ? 2 : 7).Rescaled(7).ToString();
    while (s.size() > 2 && s.back() == '0' && s[s.size() - 2] != '.')
        s.pop_back();
    if (s == "-0.0")
        s = "0.0";
    Tekst = s;
}

void ProcentVatTekst(const TQelParamList& Parametry, int Rok, const std::string& TypVat, std::string& Tekst)
{
    Tekst = Parametry.ReadAsString(std::to_string(Rok) + ":ProcentyVat", TypVat);
}

Decimal ProcentVat(const TQelParamList& Parametry, int Rok, const std::string& TypVat)
{
    std::string tekst;
    ProcentVatTekst(Parametry, Rok, TypVat, tekst);
    const auto procent = Decimal::Parse(Trim(tekst));
    return procent ? *procent : Decimal(0, 0);
}

namespace {

int SkalaWyniku(int Miejsca)
{
    return Miejsca < 0 ? 10 : Miejsca;
}

} // namespace

Decimal KwotaNetto(const std::string& RodzajCeny, int Miejsca, const Decimal& Kwota, const Decimal& ProcentVat)
{
    if (RodzajCeny == "N")
        return Kwota;
    const int skala = SkalaWyniku(Miejsca);
    const Decimal sto(100, 0);
    // Kwota · 100 / (100 + VAT), rounded once at the end.
    return Decimal::Quotient(Decimal::Product(Kwota, sto, Kwota.Scale()),
                             Decimal::Sum(sto, ProcentVat, ProcentVat.Scale()), skala);
}

Decimal KwotaBrutto(const std::string& RodzajCeny, int Miejsca, const Decimal& Kwota, const Decimal& ProcentVat)
{
    if (RodzajCeny == "B")
        return Kwota;
    const int skala = SkalaWyniku(Miejsca);
    const Decimal sto(100, 0);
    const Decimal razy = Decimal::Sum(sto, ProcentVat, ProcentVat.Scale());
    const int dokladna = std::min(Decimal::kMaxScale, Kwota.Scale() + razy.Scale());
    return Decimal::Quotient(Decimal::Product(razy, Kwota, dokladna), sto, skala);
}

namespace {

constexpr const char* kPrefiks = "DOK_UBEZP_";

void Oproznij(TQelClientDataSet& ds, const std::string& nazwa)
{
    if (DataSetField* f = ds.FindField(kPrefiks + nazwa))
        f->SetAsString("");
}

void Wyczysc(TQelClientDataSet& ds, const std::string& nazwa)
{
    if (DataSetField* f = ds.FindField(kPrefiks + nazwa))
        f->Clear();
}

} // namespace

void UporzadkujDokumentUbezpieczenia(TQelClientDataSet& DataSet, const DokumentUbezpieczeniaZrodla& Zrodla)
{
    // Step 1: what belongs to the institution.
    const std::string instytucja = TrimmedTextIfPresent(DataSet, std::string(kPrefiks) + "TYP_INSTYTUCJI");
    const bool firma = instytucja == "I";
    const bool gmina = instytucja == "G";
    const bool nfz = instytucja == "N";
    if (!firma) {
        for (const char* n : {"FIRMA_KOD", "FIRMA_AKRONIM", "FIRMA_CWU"})
            Wyczysc(DataSet, n);
    }
    if (!gmina) {
        Oproznij(DataSet, "GMINA");
        Oproznij(DataSet, "GMINA_ORGAN");
    }
    if (!nfz)
        Oproznij(DataSet, "ODDZIAL_NFZ");
    else if (TrimmedTextIfPresent(DataSet, std::string(kPrefiks) + "ODDZIAL_NFZ").empty())
        if (DataSetField* f = DataSet.FindField(std::string(kPrefiks) + "ODDZIAL_NFZ"))
            f->SetAsString(Zrodla.DomyslnyOddzialNfz);

    // Step 2: what belongs to the document type (compared exactly: "b" is not "B").
    DataSetField* typPole = DataSet.FindField(std::string(kPrefiks) + "TYP_DOKUM");
    const std::string typ = typPole ? typPole->AsString() : std::string();
    struct Zestaw { const char* typ; std::set<std::string> zostaja; };
    static const Zestaw kZestawy[] = {
        {"K", {"NUMER", "DATA_DO"}},
        {"D", {"NUMER", "DATA_OD", "DATA_DO"}},
        {"Z", {"NUMER", "DATA_DO"}},
        {"C", {"NUMER", "DATA_WYST", "DATA_OD"}},
        {"P", {"NUMER", "DATA_WYST", "DATA_OD", "DATA_DO"}},
        {"E", {"RODZAJ_E", "DATA_WYST", "DATA_OD", "DATA_DO"}},
        {"I", {"NUMER", "DATA_WYST", "PODMIOT", "NAZWA", "NPWZ"}},
        {"b", {"NUMER", "DATA_WYST", "DATA_DO", "PODMIOT", "NAZWA"}},
        {"L", {"NUMER", "DATA_DO"}},
        {"", {}},
    };
    const Zestaw* zestaw = nullptr;
    for (const Zestaw& z : kZestawy)
        if (typ == z.typ)
            zestaw = &z;
    if (zestaw) {
        for (const char* n : {"RODZAJ_E", "NUMER", "PODMIOT", "NAZWA", "NPWZ"})
            if (!zestaw->zostaja.count(n))
                Oproznij(DataSet, n);
        for (const char* n : {"DATA_WYST", "DATA_OD", "DATA_DO"})
            if (!zestaw->zostaja.count(n))
                Wyczysc(DataSet, n);
    } else if (typ == "N" && TrimmedTextIfPresent(DataSet, std::string(kPrefiks) + "NUMER").empty()) {
        if (DataSetField* f = DataSet.FindField(std::string(kPrefiks) + "NUMER")) {
            if (!Zrodla.NowyNumer)
                FunkcjaNiedostepna("numer dokumentu ubezpieczenia");
            f->SetAsString(std::to_string(Zrodla.NowyNumer()));
        }
    }
}

} // namespace qel
