// The result of an expert statement as a table: one column per field, the
// cells already turned into text by the engine.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class CExpertResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every column and row by the new columns without rows.
    void SetColumns(const QStringList &names);
    void AppendRows(const QVector<QStringList> &rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_columns;
    QVector<QStringList> m_rows;
};
