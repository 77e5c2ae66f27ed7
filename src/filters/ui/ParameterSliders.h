#pragma once
#include "state/FilterProgram.h"
#include "filters/ParameterScale.h"

#include <QWidget>

#include <functional>
#include <vector>

class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QSlider;

// One row per filter parameter: its label, a slider and a number field that follow each
// other. Used by the parameter panel and by the Filter Creator's preview.
class ParameterSliders : public QWidget {
    Q_OBJECT
public:
    explicit ParameterSliders(QWidget* parent = nullptr);

    struct Row {
        FilterParameter Parameter;
        ParameterScale Scale;
        QLabel* Label = nullptr;
        QSlider* Slider = nullptr;
        QDoubleSpinBox* Number = nullptr;
        bool Moved = false;  // the user chose this value
    };

    // New rows for parameters, at values (each held within its range; the default where
    // none is given).
    void ShowParameters(const std::vector<FilterParameter>& parameters, const std::vector<float>& values = {});
    // The parameters as the source now declares them: a value the user chose stays while a
    // parameter of that name still exists and the value is in its range; the rest take
    // their defaults. Nothing happens when the parameters are the same.
    void FollowParameters(const std::vector<FilterParameter>& parameters);
    // Every value back to its parameter's default.
    void Reset();

    std::vector<float> Values() const;
    const std::vector<Row>& Rows() const { return Shown; }
    std::vector<FilterParameter> Parameters() const;

signals:
    // A value changed, by the user or by Reset.
    void ValuesChanged();

private:
    void AddRow(const FilterParameter& parameter, double value, bool moved);
    void Clear();
    void Place(size_t row, double value);
    // One of a row's controls was moved by the user: follow makes the other agree.
    void UserMoved(size_t row, const std::function<void(Row&)>& follow);

    QGridLayout* Grid;
    std::vector<Row> Shown;
    bool Placing = false;  // a value is being put into both controls
};
