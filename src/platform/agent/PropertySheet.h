#pragma once

// The characters' property sheet: speech on or off, its volume and speed, and the word
// balloon on or off. Changes apply to every character at once and are kept.

#include <QDialog>

class QCheckBox;
class QSlider;

class PropertySheet : public QDialog
{
    Q_OBJECT
public:
    // Shows the one sheet (brings it forward if it is already open).
    static PropertySheet *showSheet(QWidget *parent = nullptr);
    static PropertySheet *current();

    QCheckBox *speechBox() const { return m_speech; }
    QSlider *volumeSlider() const { return m_volume; }
    QSlider *speedSlider() const { return m_speed; }
    QCheckBox *balloonBox() const { return m_balloon; }

    void accept() override;

private:
    explicit PropertySheet(QWidget *parent);
    QCheckBox *m_speech;
    QSlider *m_volume;
    QSlider *m_speed;
    QCheckBox *m_balloon;
};
