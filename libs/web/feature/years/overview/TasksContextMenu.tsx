// The year menu of the overview: the calculation and restarting the year. (Support and the FAQ join
// when their dialogs exist.)
import { useEffect, useId, useRef, useState } from 'react';
import { useSelector, useTranslation, getLoggingProvider } from '@quorvanta/util';
import { showAlert } from '@quorvanta/web-util';
import { restartYear, yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';

export function TasksContextMenu({ yearId, onCalculation }: { yearId: string; onCalculation?(): void }) {
  const t = useTranslation().TasksContextMenu;
  const [open, setOpen] = useState(false);
  const menuId = useId();
  const frame = useRef<HTMLDivElement>(null);
  const taxYear = useSelector((state: YearsRoot) => yearsSelectors.getYear(state, yearId)?.year);
  useEffect(() => {
    if (!open) return undefined;
    const outside = (event: MouseEvent) => {
      if (!frame.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', outside);
    return () => document.removeEventListener('mousedown', outside);
  }, [open]);

  const confirmRestart = () =>
    showAlert({
      danger: true,
      headline: t.restartYear(),
      description: t.restartYearDescription(taxYear ?? ''),
      descriptionIsMarkdown: true,
      submitText: t.restartYear(),
      cancelText: t.cancelRestart(),
      cancelable: true,
      onSubmit: () => void restartYear(yearId).catch((error: unknown) => getLoggingProvider().logException(error)),
    });

  const entries: [string, () => void][] = [
    ...(onCalculation ? [[t.calculation(), onCalculation] as [string, () => void]] : []),
    [t.restartYear(), confirmRestart],
  ];
  return (
    <div
      className="qv-popup-menu"
      ref={frame}
      onKeyDown={(event) => {
        if (event.key === 'Escape') setOpen(false);
      }}
    >
      <button
        type="button"
        className="qv-icon-button"
        aria-label={t.menu()}
        aria-expanded={open}
        aria-controls={menuId}
        onClick={() => setOpen((was) => !was)}
      >
        ⋯
      </button>
      {open ? (
        <ul className="qv-popup-menu__list" id={menuId}>
          {entries.map(([label, action]) => (
            <li key={label}>
              <button
                type="button"
                className="qv-popup-menu__item"
                onClick={() => {
                  setOpen(false);
                  action();
                }}
              >
                {label}
              </button>
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
