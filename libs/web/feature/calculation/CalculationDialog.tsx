// The itemised calculation behind the refund estimate, as the back end builds it: sections with rows that
// open to their parts, amounts lined up on the right, the operation of each row, and for rows that came
// from answers a way to that answer in the chat.
import { useEffect, useState, type CSSProperties } from 'react';
import { Button, ContentDialog, Spinner } from '@quorvanta/design-system';
import { events, useTranslation } from '@quorvanta/util';
import {
  amountPadding,
  rowDepth,
  rowFadeDelayMs,
  useCalculationSections,
  visibleRows,
  type TaxCalculationSectionRowItem,
  type TaxCalculationSource,
} from '@quorvanta/feature/taxcalculation';

export interface CalculationDialogProps {
  yearId: string;
  submitId?: string;
  /** Opens the answer behind a row; rows of legacy years have none. */
  onOpenSource?(source: TaxCalculationSource): void;
}

interface RowProps {
  row: TaxCalculationSectionRowItem;
  open: boolean;
  position: number;
  longest: string;
  onToggle(): void;
  onOpenSource?(source: TaxCalculationSource): void;
}

function CalculationRow({ row, open, position, longest, onToggle, onOpenSource }: RowProps) {
  const t = useTranslation().TaxCalculation;
  const [infoShown, setInfoShown] = useState(false);
  const { definition, meta } = row;
  const depth = rowDepth(row);
  const source = definition.sources?.[0];
  const press = () => {
    if (meta.isCollapsible) onToggle();
    if (definition.info) setInfoShown((was) => !was);
  };
  const label = (
    <>
      <span className="qv-calc__label">{definition.label}</span>
      {definition.info ? (
        <span className="qv-calc__info-mark" aria-hidden="true">
          ⓘ
        </span>
      ) : null}
      {meta.isCollapsible ? (
        <span className={`qv-calc__chevron${open ? ' qv-calc__chevron--open' : ''}`} aria-hidden="true">
          ›
        </span>
      ) : null}
    </>
  );
  const style = {
    '--qv-calc-depth': depth,
    animationDelay: `${Math.round(rowFadeDelayMs(position))}ms`,
  } as CSSProperties;
  return (
    <li
      className={[
        'qv-calc__row',
        definition.isSum ? 'qv-calc__row--sum' : '',
        definition.isImportant || open ? 'qv-calc__row--strong' : '',
      ].join(' ')}
      style={style}
      data-path={row.key}
    >
      <div className="qv-calc__line">
        {meta.isClickable ? (
          <button
            type="button"
            className="qv-calc__press"
            aria-expanded={meta.isCollapsible ? open : definition.info ? infoShown : undefined}
            onClick={press}
          >
            {label}
          </button>
        ) : (
          <span className="qv-calc__press">{label}</span>
        )}
        {source && onOpenSource ? (
          <button
            type="button"
            className="qv-calc__source"
            title={t.openAnswer()}
            aria-label={t.openAnswerOf({ label: definition.label })}
            onClick={() => onOpenSource(source)}
          >
            ↗
          </button>
        ) : null}
        {meta.hasValue ? (
          <span className="qv-calc__amount">
            <span className="qv-calc__pad" aria-hidden="true">
              {amountPadding(meta.euroValue, longest)}
            </span>
            {meta.euroValue}
          </span>
        ) : null}
        {definition.operation ? (
          <span
            className={`qv-calc__op qv-calc__op--${definition.operation}`}
            role="img"
            aria-label={definition.operation === 'addition' ? t.addition() : t.subtraction()}
          >
            {definition.operation === 'addition' ? '+' : '−'}
          </span>
        ) : (
          <span className="qv-calc__op" aria-hidden="true" />
        )}
      </div>
      {definition.description ? <p className="qv-calc__description">{definition.description}</p> : null}
      {definition.info && infoShown ? <p className="qv-calc__info">{definition.info}</p> : null}
    </li>
  );
}

export function CalculationDialog({ yearId, submitId, onOpenSource }: CalculationDialogProps) {
  const t = useTranslation().TaxCalculation;
  const { sections, isOpen, toggleOpen, valueWithMaxLength, loading, error, refetchTaxCalculationData } =
    useCalculationSections(yearId, submitId);
  useEffect(() => () => void events.emit('survey', { triggerId: 'calculationLeave' }), []);

  let body;
  if (error && !loading)
    body = (
      <div className="qv-calc__failed" role="alert">
        <span className="qv-calc__failed-picture" aria-hidden="true">
          🧮
        </span>
        <p>{t.error()}</p>
        <Button onClick={() => void refetchTaxCalculationData()}>{t.retry()}</Button>
      </div>
    );
  else if (loading && sections.length === 0)
    body = (
      <div className="qv-calc__skeleton" role="status" aria-label={t.loading()}>
        {[0, 1, 2, 3, 4].map((n) => (
          <span key={n} className="qv-calc__skeleton-row" />
        ))}
        <Spinner small />
      </div>
    );
  else {
    let position = 0;
    body = sections.map((section) => (
      <section key={section.key} className="qv-calc__section" aria-labelledby={`qv-calc-${section.key}`}>
        <h3 id={`qv-calc-${section.key}`} className="qv-calc__section-title">
          {section.title}
        </h3>
        <ul className="qv-calc__rows">
          {visibleRows(section.data, isOpen).map((row) => (
            <CalculationRow
              key={row.key}
              row={row}
              open={isOpen(row)}
              position={rowDepth(row) === 0 ? ++position : (row.meta.path.at(-1) ?? 0)}
              longest={valueWithMaxLength}
              onToggle={() => toggleOpen(row)}
              onOpenSource={onOpenSource}
            />
          ))}
        </ul>
      </section>
    ));
  }
  return (
    <ContentDialog title={t.headline()} titleStyle="brand" autoFocus>
      <div className="qv-calc">{body}</div>
    </ContentDialog>
  );
}
