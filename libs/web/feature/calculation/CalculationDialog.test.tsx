// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { setLocale, setStore } from '@quorvanta/util';
import { fakeBackEnd, installClient, json } from '@quorvanta/api/testing/fakeBackEnd';
import type { TaxCalculationResponse } from '@quorvanta/api';
import { createRootStore } from '@quorvanta/feature/store';
import { CalculationDialog } from './CalculationDialog';

const calculation: TaxCalculationResponse = {
  sections: [
    {
      label: 'Einkünfte',
      items: [
        {
          label: 'Arbeit',
          value: 40770,
          operation: 'addition',
          items: [{ label: 'Bruttoarbeitslohn', value: 42000, sources: [{ taskId: 'work', questionId: 'gross' }] }],
        },
        { label: 'Erstattung', value: 5, isSum: true, info: 'Was du zurückbekommst' },
      ],
    },
  ],
};

beforeEach(async () => {
  await setLocale('de');
  await installClient({ tokens: { accessToken: 'a', refreshToken: 'r', userId: 'u1' } });
  setStore(createRootStore());
});
afterEach(cleanup);

describe('the calculation dialog', () => {
  it('offers to load again after a failure, and shows the rows once it works', async () => {
    let fail = true;
    const requests = fakeBackEnd(() => (fail ? json(500, {}) : json(200, calculation)));
    render(<CalculationDialog yearId="y1" />);
    const retry = await screen.findByRole('button', { name: 'Erneut versuchen' });
    fail = false;
    fireEvent.click(retry);
    await screen.findByText('Arbeit');
    expect(requests.map((r) => r.path)).toEqual(['v2/years/y1/taxcalc?debug=false', 'v2/years/y1/taxcalc?debug=false']);
  });

  it('opens a row to its parts, shows an explanation on demand and leads from a row to its answer', async () => {
    fakeBackEnd(() => json(200, calculation));
    const openSource = vi.fn();
    render(<CalculationDialog yearId="y1" onOpenSource={openSource} />);
    const parent = await screen.findByRole('button', { name: /Arbeit/ });
    expect(screen.queryByText('Bruttoarbeitslohn')).toBeNull();
    fireEvent.click(parent);
    expect(parent.getAttribute('aria-expanded')).toBe('true');
    fireEvent.click(await screen.findByRole('button', { name: 'Antwort zu Bruttoarbeitslohn im Chat öffnen' }));
    expect(openSource).toHaveBeenCalledWith({ taskId: 'work', questionId: 'gross' });

    fireEvent.click(screen.getByRole('button', { name: /Erstattung/ }));
    await waitFor(() => expect(screen.getByText('Was du zurückbekommst')).toBeTruthy());
    // Amounts line up: every amount is padded to the width of the longest.
    const amounts = [...document.querySelectorAll('.qv-calc__amount')].map((node) => node.textContent ?? '');
    expect(new Set(amounts.map((text) => text.length)).size).toBe(1);
  });
});
