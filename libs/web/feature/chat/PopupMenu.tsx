// A small menu behind a button: opens on click, focuses its first item, closes on Escape, on a click
// elsewhere and when an item is chosen.
import { useEffect, useRef, useState, type ReactNode } from 'react';

export interface PopupMenuItem {
  label: ReactNode;
  onSelect(): void;
  disabled?: boolean;
}

export function PopupMenu({
  className,
  label,
  trigger,
  items,
}: {
  className?: string;
  label: string;
  trigger(open: boolean): ReactNode;
  items: (PopupMenuItem | false)[];
}) {
  const [open, setOpen] = useState(false);
  const menu = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return undefined;
    menu.current?.querySelector<HTMLButtonElement>('[role="menuitem"]')?.focus();
    const close = (event: MouseEvent) => !menu.current?.contains(event.target as Node) && setOpen(false);
    window.addEventListener('mousedown', close);
    return () => window.removeEventListener('mousedown', close);
  }, [open]);
  return (
    <div
      className={className ? `qv-menu ${className}` : 'qv-menu'}
      ref={menu}
      onKeyDown={(event) => event.key === 'Escape' && setOpen(false)}
    >
      <button
        type="button"
        className="qv-menu__button"
        aria-label={label}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        {trigger(open)}
      </button>
      {open ? (
        <div className="qv-menu__list" role="menu">
          {items.map((item, index) =>
            item ? (
              <button
                key={index}
                type="button"
                role="menuitem"
                disabled={item.disabled}
                onClick={() => {
                  setOpen(false);
                  item.onSelect();
                }}
              >
                {item.label}
              </button>
            ) : null,
          )}
        </div>
      ) : null}
    </div>
  );
}
