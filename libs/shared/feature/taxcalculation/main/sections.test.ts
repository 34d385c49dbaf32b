import { describe, expect, it } from 'vitest';
import type { TaxCalculationResponse } from '@quorvanta/api';
import { euro } from '@quorvanta/util';
import { amountPadding, calculationSections, valueWithMaxLength, visibleRows } from './sections';

const calculation: TaxCalculationResponse = {
  sections: [
    {
      label: 'Einkommen',
      items: [
        {
          label: 'Einkünfte',
          value: 1234.56,
          items: [
            { label: 'Lohn', value: 5, operation: 'addition', items: [{ label: 'Arbeitgeber A', value: 5 }] },
            { label: 'Werbungskosten', value: 0, operation: 'subtraction' },
          ],
        },
        { label: 'Hinweis' },
        { label: 'Steuer', value: -20, isStatic: true, items: [{ label: 'Tarif', value: 20 }] },
      ],
    },
    { label: 'Ergebnis', items: [{ label: 'Erstattung', value: 7, isSum: true, info: 'Warum?' }] },
  ],
};

const sections = calculationSections(calculation);
const keys = (rows: { key: string }[]) => rows.map((row) => row.key);

describe('display rows of a calculation', () => {
  it('walks the tree depth first with paths, amounts and what can be pressed', () => {
    expect(sections.map((s) => [s.key, s.title, keys(s.data)])).toEqual([
      ['0', 'Einkommen', ['0.0', '0.0.0', '0.0.0.0', '0.0.1', '0.1', '0.2', '0.2.0']],
      ['1', 'Ergebnis', ['1.0']],
    ]);
    const byKey = Object.fromEntries(sections.flatMap((s) => s.data).map((row) => [row.key, row.meta]));
    expect(byKey['0.0']).toMatchObject({ euroValue: euro(1234.56), hasValue: true, isCollapsible: true });
    expect(byKey['0.1']).toMatchObject({ euroValue: euro(0), hasValue: false, isClickable: false });
    // A static parent shows its children without a chevron and cannot be pressed without info.
    expect(byKey['0.2']).toMatchObject({ hasChildren: true, isCollapsible: false, isClickable: false });
    expect(byKey['1.0']).toMatchObject({ isCollapsible: false, isClickable: true });
  });

  it.each([
    ['everything closed', [], ['0.0', '0.1', '0.2', '0.2.0']],
    ['the top row open', ['0.0'], ['0.0', '0.0.0', '0.0.1', '0.1', '0.2', '0.2.0']],
    ['two levels open', ['0.0', '0.0.0'], ['0.0', '0.0.0', '0.0.0.0', '0.0.1', '0.1', '0.2', '0.2.0']],
    ['an inner row open under a closed one', ['0.0.0'], ['0.0', '0.1', '0.2', '0.2.0']],
  ])('visible rows with %s', (_, open, expected) => {
    expect(keys(visibleRows(sections[0].data, (row) => open.includes(row.key)))).toEqual(expected);
  });

  it('pads every amount to the width of the longest', () => {
    const longest = valueWithMaxLength(sections);
    expect(longest).toBe(euro(1234.56));
    const five = sections[0].data[1].meta.euroValue;
    expect(amountPadding(five, longest) + five).toHaveLength(longest.length);
    expect(amountPadding(longest, longest)).toBe('');
  });
});
