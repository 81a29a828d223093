#include "UrzadzeniaDicom.h"

#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/ofstd/ofuuid.h>

#include <cctype>
#include <charconv>

namespace qel {

namespace {
std::string Parametr(const TQelParamList& opis, const std::string& sekcja, const char* klucz, const std::string& domyslny)
{
    const std::string wartosc = Trim(opis.ReadAsString(sekcja, klucz));
    return wartosc.empty() ? domyslny : wartosc;
}

int ParametrLiczbowy(const TQelParamList& opis, const std::string& sekcja, const char* klucz, int domyslna)
{
    const std::string wartosc = Trim(opis.ReadAsString(sekcja, klucz));
    int wynik = 0;
    auto [koniec, blad] = std::from_chars(wartosc.data(), wartosc.data() + wartosc.size(), wynik);
    if (wartosc.empty() || blad != std::errc() || koniec != wartosc.data() + wartosc.size() || wynik <= 0)
        return domyslna;
    return wynik;
}

bool JestUid(const std::string& uid)
{
    // Digits in dot-separated components, none empty, none with a leading zero.
    if (uid.empty() || uid.size() > 64)
        return false;
    std::size_t poczatek = 0;
    while (true) {
        const std::size_t kropka = uid.find('.', poczatek);
        const std::string czesc = uid.substr(poczatek, kropka == std::string::npos ? std::string::npos : kropka - poczatek);
        if (czesc.empty() || (czesc.size() > 1 && czesc.front() == '0'))
            return false;
        for (char c : czesc)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        if (kropka == std::string::npos)
            return true;
        poczatek = kropka + 1;
    }
}
} // namespace

std::vector<UrzadzenieDicom> CzytajOpisUrzadzen(const std::string& opis)
{
    const TQelParamList lista(opis);
    std::vector<UrzadzenieDicom> wynik;
    for (int i = 0; i < lista.Count(); ++i) {
        UrzadzenieDicom u;
        const std::string s = lista.SectionName(i);
        u.Sekcja = s;
        u.Nazwa = Trim(lista.ReadAsString(s, "NAME"));
        u.RemoteHost = Parametr(lista, s, "REMOTEHOST", u.RemoteHost);
        u.RemotePort = ParametrLiczbowy(lista, s, "REMOTEPORT", u.RemotePort);
        u.LocalPort = ParametrLiczbowy(lista, s, "LOCALPORT", u.LocalPort);
        u.RemoteAE = Parametr(lista, s, "REMOTEAE", u.RemoteAE);
        u.LocalAE = Parametr(lista, s, "LOCALAE", u.LocalAE);
        u.RetrieveMethod = ParametrLiczbowy(lista, s, "RETRIEVEMETHOD", u.RetrieveMethod);
        u.Destination = Parametr(lista, s, "DESTINATION", u.Destination);
        u.UidRoot = Trim(lista.ReadAsString(s, "UIDROOT"));
        const int mb = ParametrLiczbowy(lista, s, "MAXSIZE", 200);
        u.MaxRozmiar = static_cast<std::uint64_t>(mb) * 1024 * 1024;
        wynik.push_back(std::move(u));
    }
    return wynik;
}

std::string PozycjaUrzadzenia(const UrzadzenieDicom& urzadzenie) { return urzadzenie.Sekcja + "=" + urzadzenie.Nazwa; }

std::string NowyKorzenUid()
{
    OFUUID uuid;
    OFString tekst;
    uuid.toString(tekst, OFUUID::ER_RepresentationOID);
    return std::string(tekst.c_str());
}

std::string KorzenUidInstalacji(const std::string& plikUstawien)
{
    TQelParamList ustawienia;
    ustawienia.ReadFromFile(plikUstawien);
    std::string korzen = Trim(ustawienia.ReadAsString("DICOM", "UIDROOT"));
    if (!korzen.empty())
        return korzen;
    korzen = NowyKorzenUid();
    ustawienia.WriteAsString("DICOM", "UIDROOT", korzen);
    if (!ustawienia.WriteToFile(plikUstawien))
        throw Error("Nie można zapisać ustawień DICOM w pliku " + plikUstawien);
    return korzen;
}

std::string StudyInstanceUid(const std::string& korzen, std::int64_t klucz)
{
    const std::string uid = korzen + "." + std::to_string(klucz);
    if (klucz < 0 || !JestUid(korzen) || !JestUid(uid))
        throw Error("Niepoprawny korzeń identyfikatorów DICOM : " + korzen);
    return uid;
}

} // namespace qel
