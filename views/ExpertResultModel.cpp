/*
 * Holds an expert statement's result as a flat table of text. SetColumns resets the model to new
 * headings with no rows. AppendRows then adds each batch at the end and announces it as an
 * insertion, so attached views grow without a full reset.
 */
#include "views/ExpertResultModel.h"

void CExpertResultModel::SetColumns(const QStringList &names)
{
    beginResetModel();
    m_columns = names;
    m_rows.clear();
    endResetModel();
}

void CExpertResultModel::AppendRows(const QVector<QStringList> &rows)
{
    if (rows.isEmpty())
        return;
    // The announced range is inclusive: 3 rows added after 10 existing ones are announced as rows
    // 10 to 12.
    beginInsertRows({}, m_rows.size(), m_rows.size() + rows.size() - 1);
    m_rows += rows;
    endInsertRows();
}

int CExpertResultModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows.size(); }

int CExpertResultModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns.size(); }

QVariant CExpertResultModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const QStringList &row = m_rows.at(index.row());
    // A row with fewer cells than there are headings shows empty cells past its end.
    return index.column() < row.size() ? row.at(index.column()) : QString();
}

QVariant CExpertResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
