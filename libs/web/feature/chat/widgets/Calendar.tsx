// The calendar of a date answer: one tab per component of the pattern, each tab a grid to pick from.
// The year grid covers what the question allows and opens at the tax year.
import { useEffect, useRef } from 'react';
import { useLocale, useTranslation } from '@quorvanta/util';
import type { BotRequest } from '@quorvanta/feature/chat';
import { isLeapYear, monthHoldsDay, type Part, type Parts } from './dateParts';

const YEARS_AHEAD = 12;
const YEARS_BACK = 150;

/** The year of a bound given as a date text ("31.12.2011"), if it has one. */
function boundYear(bound: unknown): number | undefined {
  if (typeof bound !== 'string') return undefined;
  const year = /(\d{4})\s*$/.exec(bound)?.[1];
  return year ? Number(year) : undefined;
}

export interface YearRange {
  /** Newest first. */
  years: number[];
  /** Shown first when nothing is chosen. */
  start: number;
}

/** The years a question allows (from its bounds, else around today), opening at the tax year. */
export function yearRange(
  request: Pick<BotRequest, 'minimum' | 'maximum'>,
  taxYear?: number,
  now = new Date(),
): YearRange {
  const current = now.getFullYear();
  const newest = boundYear(request.maximum) ?? current + YEARS_AHEAD;
  const oldest = boundYear(request.minimum) ?? current - YEARS_BACK;
  const years: number[] = [];
  for (let year = newest; year >= oldest; year--) years.push(year);
  const wanted = taxYear ?? current;
  const start = Math.min(newest, Math.max(oldest, wanted));
  return { years, start };
}

interface CalendarProps {
  order: Part[];
  parts: Parts;
  part: Part;
  years: YearRange;
  onTab(part: Part): void;
  onPick(part: Part, value: string): void;
  onClose(): void;
}

export function Calendar({ order, parts, part, years, onTab, onPick, onClose }: CalendarProps) {
  const t = useTranslation().DateInput;
  const locale = useLocale();
  const grid = useRef<HTMLDivElement>(null);
  const names: Record<Part, string> = { day: t.dayLabel(), month: t.monthLabel(), year: t.yearLabel() };
  const day = Number(parts.day);
  const monthNames = Array.from({ length: 12 }, (_, i) =>
    new Intl.DateTimeFormat(locale === 'en' ? 'en-GB' : 'de-DE', { month: 'long' }).format(new Date(2000, i, 1)),
  );
  const chosen = parts[part] ? Number(parts[part]) : undefined;

  useEffect(() => {
    const target =
      grid.current?.querySelector<HTMLButtonElement>('[aria-pressed="true"]') ??
      grid.current?.querySelector<HTMLButtonElement>(
        part === 'year' ? `[data-year="${years.start}"]` : 'button:not(:disabled)',
      );
    target?.scrollIntoView?.({ block: 'center' });
    target?.focus({ preventScroll: true });
  }, [part, years.start]);

  let cells: { label: string; value: string; disabled?: boolean; data?: number }[];
  if (part === 'day')
    cells = Array.from({ length: 31 }, (_, i) => ({ label: String(i + 1), value: String(i + 1).padStart(2, '0') }));
  else if (part === 'month')
    cells = monthNames.map((name, i) => ({
      label: name,
      value: String(i + 1).padStart(2, '0'),
      disabled: Boolean(parts.day) && !monthHoldsDay(i + 1, day),
    }));
  else
    cells = years.years.map((year) => ({
      label: String(year),
      value: String(year),
      data: year,
      disabled: day === 29 && Number(parts.month) === 2 && !isLeapYear(year),
    }));

  return (
    <div
      className="qv-calendar"
      role="dialog"
      aria-label={t.calendar()}
      onKeyDown={(event) => event.key === 'Escape' && onClose()}
    >
      <div className="qv-calendar__tabs" role="tablist">
        {order.map((tab, i) => (
          <button
            key={tab}
            type="button"
            role="tab"
            aria-selected={tab === part}
            className="qv-calendar__tab"
            disabled={i > 0 && !parts[order[i - 1]]}
            onClick={() => onTab(tab)}
          >
            {names[tab]}
            {parts[tab] ? `: ${tab === 'month' ? (monthNames[Number(parts[tab]) - 1] ?? parts[tab]) : parts[tab]}` : ''}
          </button>
        ))}
      </div>
      <div
        ref={grid}
        role="tabpanel"
        aria-label={names[part]}
        className={`qv-calendar__grid qv-calendar__grid--${part}`}
      >
        {cells.map((cell) => (
          <button
            key={cell.value}
            type="button"
            className="qv-calendar__cell"
            aria-pressed={chosen === Number(cell.value)}
            disabled={cell.disabled}
            data-year={cell.data}
            onClick={() => onPick(part, cell.value)}
          >
            {cell.label}
          </button>
        ))}
      </div>
    </div>
  );
}
