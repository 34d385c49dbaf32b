// The introduction of an open task: its large sticker with the promise, the title and what the task is
// about, and the button that starts it.
import { useRef } from 'react';
import { Button, ContentDialog, Markdown } from '@quorvanta/design-system';
import { useTranslation } from '@quorvanta/util';
import { closeAllDialogs } from '@quorvanta/web-util';
import type { TaskOfYear } from '@quorvanta/feature/years';
import { TaskSticker, useStickerFlight } from './TaskSticker';

export function TaskInfoDialog({ task, from, onStart }: { task: TaskOfYear; from?: DOMRect; onStart(): void }) {
  const t = useTranslation().TaskInfo;
  const sticker = useRef<HTMLSpanElement>(null);
  useStickerFlight(sticker, from);
  return (
    <ContentDialog label={task.title} autoFocus>
      <div className="qv-task-info">
        <div className="qv-task-info__sticker">
          <span ref={sticker} className={from ? 'qv-task-info__flying' : undefined}>
            <TaskSticker task={task} size="large" variant={task.priority === 'optional' ? 'optional' : 'filled'} />
          </span>
          <p className="qv-task-info__promise">
            {t.explanation1()}
            <br />
            {t.explanation2()}
          </p>
        </div>
        <h2 className="qv-task-info__title">{task.title}</h2>
        <div className="qv-task-info__details">
          <Markdown source={task.details || task.description} />
        </div>
        <Button
          onClick={() => {
            closeAllDialogs();
            onStart();
          }}
        >
          {t.startTask(task.title)}
        </Button>
      </div>
    </ContentDialog>
  );
}
