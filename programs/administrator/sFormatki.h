#pragma once
// The designer's look-ups: "Wybór formatki na dane" (every form by
// identifier and name) and "Wybór pola danych" (every concept with its value
// type and group). The chosen key is the look-up's result.
#include "QelForms.h"

#include <memory>

namespace qel {

class TdmWyborFormatek;

class TskWyborFormatek : public TqelSeekForm {
    Q_OBJECT
public:
    TskWyborFormatek(bool pojecia, QWidget* parent);
    ~TskWyborFormatek() override;
    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;

private:
    bool pojecia_;
    std::unique_ptr<TdmWyborFormatek> dm_;
};

class TskFormatka : public TskWyborFormatek {
    Q_OBJECT
public:
    explicit TskFormatka(QWidget* parent = nullptr) : TskWyborFormatek(false, parent) {}
};

class TskPolaDanych : public TskWyborFormatek {
    Q_OBJECT
public:
    explicit TskPolaDanych(QWidget* parent = nullptr) : TskWyborFormatek(true, parent) {}
};

} // namespace qel
