#pragma once
// "Raporty różne": the report over a SELECT the user writes (for holders of
// the SQL right only), the list of the rights of users or profiles and the
// history of the users' work, on the printout form template. The reading
// is the data modules'.
#include "QelReportForm.h"

#include "dRaportyRozne.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qel {

class TQelButtonedEdit;
class TQelDate;
class TdmDzialaniaUzytkownikow;

class TprnRaportyRozne : public TqelReportForm {
    Q_OBJECT
public:
    static constexpr const char* kDefinitionType = "TprnRaportyRozne";
    static constexpr const char* kRaportSql = "SQL";
    static constexpr const char* kRaportUprawnien = "UPR";
    static constexpr const char* kRaportSladu = "SPR";

    explicit TprnRaportyRozne(QWidget* parent = nullptr);
    ~TprnRaportyRozne() override;

    void Install() override;
    void ReportGetValue(const std::string& name, Variant& value, bool& handled) override;

    TQelClientDataSet& WynikSql() { return wynikSql_; }
    TQelClientDataSet& Uprawnienia() { return uprawnienia_; }
    TQelClientDataSet& Slad() { return slad_; }
    TQelClientDataSet& SladInfo() { return sladInfo_; }

private:
    QWidget* StronaSql();
    QWidget* StronaUprawnien();
    QWidget* StronaSladu();
    // Opens (or closes when open) the result: false when the parameters
    // were cancelled.
    bool OtworzWynik(bool przelacz);
    void PokazStanWyniku();
    WarunkiUprawnien Warunki() const;
    void WybierzUzytkownika();
    void WypelnijPrawa();
    void WypelnijWartosci();
    void PrzygotujUprawnienia();
    void PrzygotujSlad();

    std::vector<RightsTab> katalog_;
    std::unique_ptr<TdmDzialaniaUzytkownikow> dmSladu_;
    TQelClientDataSet wynikSql_, uprawnienia_, slad_, sladInfo_;
    std::string parametrySql_;

    QPlainTextEdit* zapytanie_ = nullptr;
    QPushButton* btOtworz_ = nullptr;
    QLabel* stanWyniku_ = nullptr;
    QRadioButton* dlaUzytkownikow_ = nullptr;
    QRadioButton* dlaProfili_ = nullptr;
    TQelButtonedEdit* uzytkownikUpr_ = nullptr;
    QCheckBox* domyslne_ = nullptr;
    QComboBox* zakladka_ = nullptr;
    QComboBox* prawo_ = nullptr;
    QComboBox* wartosc_ = nullptr;
    QComboBox* dotyczy_ = nullptr;
    QComboBox* dzialanie_ = nullptr;
    QComboBox* poprawnosc_ = nullptr;
    QComboBox* uzytkownikSladu_ = nullptr;
    TQelDate* od_ = nullptr;
    TQelDate* do_ = nullptr;
};

void ZarejestrujRaportyRozne();

} // namespace qel
