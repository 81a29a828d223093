#pragma once
// Sales price lists (CennikiSprzedazy) with their items (CenySprzedazy),
// the components of an item and the units and persons performing it, the
// price kinds with their margins, firm contract prices (CenyFirmowe) and
// the list of prices valid for a firm's package, patient packages, and the
// commission and promotion groups with their dated rules and items. The
// current price of each listed item is computed by BiezacaCenaSprzedazy
// (finance) over this module's queries.
#include "QelCenySprzedazy.h"
#include "QelClientDataSet.h"
#include "QelDecimal.h"
#include "QelMemoDataSets.h"
#include "QelParamList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class TdmOsoby;
class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

class TdmCennikiSprzedazy {
public:
    // programParams: the program parameters (dictionaries TypyCennikow,
    // JednostkiMiaryMaterialow, Teledzialania, RodzajeProwizji,
    // TypWizytyWGabinecie, the yearly VAT sections and the price kinds of
    // section RodzajeCen); dateFormat: the program's date display format.
    explicit TdmCennikiSprzedazy(TdmSystem& system, const TQelParamList& programParams = TQelParamList(),
                                 const std::string& dateFormat = "yyyy-mm-dd");
    ~TdmCennikiSprzedazy();
    TdmCennikiSprzedazy(const TdmCennikiSprzedazy&) = delete;
    TdmCennikiSprzedazy& operator=(const TdmCennikiSprzedazy&) = delete;

    // Whether the database has a price list of the type ("D": the office's
    // settlement lists), without a module of its own.
    static bool SaCennikiTypu(TdmSystem& system, const std::string& typ);

    TQelClientDataSet CennikiSprzedazy;
    TQelClientDataSet CenySprzedazy;
    TQelMemoFileDataSet RodzajeCen;
    TQelClientDataSet SkladnikiCen;
    TQelClientDataSet JednostkiWykonujace;
    TQelClientDataSet OsobyWykonujace;
    TQelClientDataSet PakietyPacjentow;
    TQelClientDataSet WykazCenFirmowych;
    TQelClientDataSet CenyFirmowe;
    TQelClientDataSet GrupyProwizyjne;
    TQelClientDataSet Prowizje;
    TQelClientDataSet PozycjeProwizji;

    TQelParamList ProgramParams;

    // Module state.
    TdmOsoby* dmOsoby = nullptr;
    int AktualnoscProwizji = 1;
    TDateTime ProwizjeNaDzien = 0;   // today at creation
    std::int64_t CennikProwizji = 0;
    bool WstawianiePozycjiProwizji = false;
    std::int64_t Podmiot = 0;
    bool SynchronizacjaCenyFirmowej = false;

    // Price lists.
    void CennikiOtworz(std::int64_t APodmiot);
    void CennikiAppend();
    void CennikiZapisz();
    void CennikiAnuluj();
    void CennikiUsun();
    std::string SlownikCennikow(const std::string& ATypy = "");

    // Price items.
    void CenyOtworz(std::int64_t AKlucz);
    void CenyOtworz(const TQelOpenDataObject& AOpenDataObject);
    void CenyAppend();
    void CenyZapisz();
    void CenyAnuluj();
    void CenyUsun();
    void CenyWyczysc();
    void FiltrujCene(const std::string& ANazwa);
    void ZamknijFiltrCeny();

    // Units and persons performing an item; components.
    void JednostkiWykonujaceOtworz(std::int64_t ACena);
    void JednostkiWykonujacePodlacz(std::int64_t ACena, std::int64_t AZaklad);
    void JednostkiWykonujaceOdlacz(std::int64_t ACena, std::int64_t AZaklad);
    void JednostkiWykonujaceWyczysc();
    void OsobyWykonujaceOtworz(std::int64_t ACena);
    void OsobyWykonujacePodlacz(std::int64_t ACena, std::int64_t AOsoba);
    void OsobyWykonujaceOdlacz(std::int64_t ACena, std::int64_t AOsoba);
    void OsobyWykonujaceWyczysc();
    void SkladnikiCenOtworz(std::int64_t ACena);
    void SkladnikiCenDolacz(std::int64_t ACena, std::int64_t ASkladnik, const std::string& ATyp);
    void SkladnikiCenOdlacz(std::int64_t ACena, std::int64_t ASkladnik, const std::string& ATyp);
    void SkladnikiCenWyczysc();

    // Price kinds.
    std::string SlownikRodzajowCen();
    Decimal MarzaCeny(const std::string& ARodzajCeny);

    // Firm contract prices and patient packages.
    void WykazCenFirmowychOtworz(std::int64_t AFirma, const std::string& APakiet, TDateTime AData_od,
                                 TDateTime AData_do);
    void WykazCenFirmowychOtworz(std::int64_t AUmowa, std::int64_t AWersja, const std::string& APakiety);
    void WykazCenFirmowychWyczysc();
    void PodlaczCeneFirmowa();
    void CenyFirmoweAppend(std::int64_t AUmowa, std::int64_t AWersja, std::int64_t ACenaSprzedazy);
    void CenyFirmoweZapisz();
    void CenyFirmoweAnuluj();
    void CenyFirmoweUsun();
    void NowaWersjaCenFirmowych(std::int64_t AUmowa, std::int64_t AWersja);
    std::string SlownikPakietowUmowy(std::int64_t AUmowa, std::int64_t AWersja);
    void PakietyPacjentowOtworz(std::int64_t APacjent);
    void PakietyZapisz();
    void PakietyAnuluj();
    void PakietyUsun();

    // Commission and promotion groups.
    void GrupyProwizyjneOtworz(const std::string& ATyp);
    void PodlaczOsobyGrupy();
    void GrupyProwizyjneAppend(std::int64_t AOsoba = 0);
    std::string DolaczDoGrupy(std::int64_t AOsoba);
    void OdlaczOdGrupy(std::int64_t AOsoba);
    void GrupyProwizyjneZapisz();
    void GrupyProwizyjneAnuluj();
    void GrupyProwizyjneUsun();
    void PodlaczProwizje();
    void ProwizjeAppend();
    void ProwizjeZapisz();
    void ProwizjeAnuluj();
    void ProwizjeUsun();
    void PodlaczPozycjeProwizji();
    void PozycjeProwizjiDolacz(std::int64_t ACennik, std::int64_t ACenaSprzedazy, const Decimal& ACena, bool AApply);
    void PozycjeProwizjiUsun();

    // The promotion rule over this module's database (CenaPromocyjna).
    Decimal CenaPromocyjna(std::int64_t ACenaSprzedazy, std::int64_t AFirma, TDateTime AData, const Decimal& ACena);

    // Orders a price-item list may take (ORDER of the condition object).
    static const std::vector<std::string>& PorzadkiCen();

private:
    class Zrodlo;
    friend class Zrodlo;

    Variant Wartosc(TQelClientDataSet& query, const std::string& sql, const std::vector<Variant>& params = {});
    Variant Wartosc(const std::string& sql, const std::vector<Variant>& params = {});
    std::int64_t Licznik(const std::string& sql, const std::vector<Variant>& params);
    std::int64_t NowyKlucz(const char* procedura);
    static void Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    static void Zapisz(TdmSystem& system, TQelClientDataSet& ds);
    static void Anuluj(TQelClientDataSet& ds);
    void UsunIZapisz(TQelClientDataSet& ds, const std::function<void()>& przed = {});
    std::string Slownik(const std::string& sekcja, const std::string& kod) const;

    void PrzedZapisemCennika(TQelClientDataSet& ds);
    void PrzedZapisemCeny(TQelClientDataSet& ds);
    void PrzedUsunieciemCeny(TQelClientDataSet& ds);
    void PrzedZapisemCenyFirmowej(TQelClientDataSet& ds);
    void PrzedZapisemPakietu(TQelClientDataSet& ds);
    void PrzedZapisemProwizji(TQelClientDataSet& ds);
    void ObliczCene(TQelFields& pola);
    void ObliczSkladnik(TQelFields& pola);
    void ObliczCeneFirmowa(TQelFields& pola);
    void ObliczPakiet(TQelFields& pola);
    void ObliczGrupe(TQelFields& pola);
    void ObliczProwizje(TQelFields& pola);
    void ObliczPozycjeProwizji(TQelFields& pola);
    void ZmianaRodzaju(DataSetField& pole);
    void ZmianaTeledzialania(DataSetField& pole);
    void ZmianaPakietu(DataSetField& pole);
    void ZmianaPakietow(DataSetField& pole);

    // The firm's price of an item in a contract version of the firm valid on
    // the day: the buyer's package row first, then the row with the lowest
    // key; nothing when none.
    std::optional<Decimal> CenaFirmowaNaDzien(TQelClientDataSet& query, std::int64_t cena, std::int64_t firma,
                                               TDateTime data, const std::string& pakiet);

    TdmSystem& system_;
    std::string dateFormat_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;       // checks and operations
    TQelClientDataSet calcQuery_;   // calculated fields

    // The promotion rules of a day and a firm's contract version on a day
    // are the same for every listed item: read once per opening of the
    // items, forgotten at the next opening and whenever a rule changes.
    std::map<TDateTime, std::vector<RegulaPromocji>> regulyDnia_;
    std::map<std::pair<std::int64_t, TDateTime>, std::optional<std::pair<std::int64_t, std::int64_t>>> umowyDnia_;
    void ZapomnijPromocje();

    TDateTime FDataPakietu = 0;
    std::string FNazwaFiltruCeny;
    std::string FTypGrupyProwizyjnej;
    bool FObslugaPakietow = false;
};

// '%', '_' and the escape character of a LIKE pattern escaped with '\'
// (the statements say ESCAPE '\').
std::string EscapeLike(const std::string& text);
// The package identifiers of a list "|A|;|B|": each item without its bars,
// trimmed; none for a blank list or ";".
std::vector<std::string> IdentyfikatoryPakietow(const std::string& pakiety);

} // namespace qel
