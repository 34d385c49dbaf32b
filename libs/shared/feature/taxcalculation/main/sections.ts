// The calculation as display rows: one row per item of the tree (depth first, parent before children),
// which rows a closed parent hides, and the padding that lines all amounts up on their right edge.
import type { TaxCalculationItem, TaxCalculationResponse } from '@quorvanta/api';
import { euro } from '@quorvanta/util';

export interface TaxCalculationSectionRowItem {
  /** The path joined with ".". */
  key: string;
  definition: TaxCalculationItem;
  meta: {
    /** Section index, index of the top-level item, then one index per child level. */
    path: number[];
    /** The value as euro text; 0 when the item has none. */
    euroValue: string;
    hasValue: boolean;
    hasChildren: boolean;
    isCollapsible: boolean;
    isClickable: boolean;
  };
}

export interface TaxCalculationSectionRow {
  key: string;
  title: string;
  data: TaxCalculationSectionRowItem[];
}

function rowsOf(item: TaxCalculationItem, path: number[], rows: TaxCalculationSectionRowItem[]) {
  const hasChildren = (item.items?.length ?? 0) > 0;
  const isCollapsible = hasChildren && !item.isStatic;
  rows.push({
    key: path.join('.'),
    definition: item,
    meta: {
      path,
      euroValue: euro(item.value ?? 0),
      hasValue: item.value !== undefined,
      hasChildren,
      isCollapsible,
      isClickable: isCollapsible || Boolean(item.info),
    },
  });
  item.items?.forEach((child, index) => rowsOf(child, [...path, index], rows));
}

export function calculationSections(calculation: TaxCalculationResponse | undefined): TaxCalculationSectionRow[] {
  return (calculation?.sections ?? []).map((section, s) => {
    const data: TaxCalculationSectionRowItem[] = [];
    section.items.forEach((item, i) => rowsOf(item, [s, i], data));
    return { key: String(s), title: section.label, data };
  });
}

/** The longest amount text of all rows; every amount is padded to its width. */
export function valueWithMaxLength(sections: readonly TaxCalculationSectionRow[]): string {
  let longest = '';
  for (const row of sections.flatMap((section) => section.data))
    if (row.meta.euroValue.length > longest.length) longest = row.meta.euroValue;
  return longest;
}

/** The invisible text put before an amount so that it takes the width of the longest one. */
export const amountPadding = (euroValue: string, longest: string): string =>
  longest.slice(0, Math.max(0, longest.length - euroValue.length));

/** Depth below the top level: 0 for a top-level item. */
export const rowDepth = (row: TaxCalculationSectionRowItem): number => row.meta.path.length - 2;

/** The rows of a section left visible: after a closed row, deeper rows are hidden up to the next row as shallow. */
export function visibleRows(
  rows: readonly TaxCalculationSectionRowItem[],
  isOpen: (row: TaxCalculationSectionRowItem) => boolean,
): TaxCalculationSectionRowItem[] {
  const visible: TaxCalculationSectionRowItem[] = [];
  let hiddenBelow: number | undefined;
  for (const row of rows) {
    const depth = rowDepth(row);
    if (hiddenBelow !== undefined && depth > hiddenBelow) continue;
    hiddenBelow = undefined;
    visible.push(row);
    if (row.meta.hasChildren && !(row.definition.isStatic || isOpen(row))) hiddenBelow = depth;
  }
  return visible;
}

/** The fade-in delay of a header or top-level row at position n (a child row: its index among its siblings). */
export const rowFadeDelayMs = (n: number): number => Math.pow(n + 1, 0.4) * 180;
